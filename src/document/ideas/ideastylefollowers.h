#pragma once

#include <QObject>

#include <vector>

namespace Velto::Document {

class IdeaMapStyle;
class IdeaNode;

// The ideas that follow an idea map style's automatic colours. One object per style, a child of it,
// holds the style's connections and passes each change on to the ideas in turn: three connections of
// their own per idea would cost a map of many ideas several megabytes.
class IdeaStyleFollowers : public QObject
{
    Q_OBJECT

public:
    static void follow(IdeaMapStyle *style, IdeaNode *idea);
    static void unfollow(QObject *style, IdeaNode *idea);

private:
    explicit IdeaStyleFollowers(IdeaMapStyle *style);
    static IdeaStyleFollowers *of(QObject *style);
    template <class Call> void tellIdeas(Call call);

    std::vector<IdeaNode *> m_ideas;
};

} // namespace Velto::Document
