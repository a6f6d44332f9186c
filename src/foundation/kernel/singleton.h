#pragma once

#include <utility>

namespace Velto::Util {

// Base of every process-wide service. Each instance enters one registry when it is constructed;
// destroyAll(), called by main() after the event loop, cleans up and deletes the living instances
// newest first, so a service may rely on every older service in its cleanUp() and destructor.
//
// A QObject service lists QObject first and the singleton base second among its bases.
class Singleton
{
public:
    virtual ~Singleton();

    // Releases what must go before the instance is deleted; called only by destroyAll().
    virtual void cleanUp() = 0;

    // Destroys every registered instance that is still alive, youngest first. An instance created
    // during another's clean-up is younger and therefore goes before the remaining older ones.
    static void destroyAll();

protected:
    Singleton();

private:
    Singleton(const Singleton &) = delete;
    Singleton &operator=(const Singleton &) = delete;
};

// How a service gets its accessor. Derive from SingletonOf<Service> (instead of Singleton) and the
// service has instance(), which creates it with `new` on first use. When the instance is destroyed,
// by destroyAll() or by anybody else, the accessor forgets it, so a late call creates a fresh one
// instead of returning freed memory.
//
//     class Settings : public QObject, public SingletonOf<Settings>
//     {
//         friend class SingletonOf<Settings>; // when the constructor is private
//         ...
//     };
//
// Services that need arguments or another accessor name build on createInstance() and
// existingInstance(); instance() is then simply not used (it needs a default constructor). During its own
// destructor a service is still returned by the accessor; do not reach a service from its own destructor.
template <class T> class SingletonOf : public Singleton
{
public:
    static T *instance()
    {
        if (!s_instance)
            createInstance();
        return s_instance;
    }

protected:
    SingletonOf() = default;
    ~SingletonOf() override
    {
        if (s_instance && static_cast<SingletonOf *>(s_instance) == this)
            s_instance = nullptr;
    }

    // The living instance or null; never creates one.
    static T *existingInstance() { return s_instance; }

    // Creates the instance with the given constructor arguments and makes it the accessor's; while
    // one is alive it is returned as it is and the arguments are not used.
    template <class... Args> static T *createInstance(Args &&...args)
    {
        if (!s_instance)
            s_instance = new T(std::forward<Args>(args)...);
        return s_instance;
    }

private:
    // Constant-initialised, so accessors work during static initialisation of other modules.
    static inline T *s_instance = nullptr;
};

} // namespace Velto::Util
