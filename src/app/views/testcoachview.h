#pragma once

namespace Velto::TestCoachMan {

// What the test coach asks of a view that can run a test over its ideas (the idea map).
class TestCoachView
{
public:
    virtual ~TestCoachView() = default;

    virtual void setTestCoachMode(int mode) = 0;
    virtual bool hasIdeasToTest() = 0;
    virtual bool isTestRunning() = 0;
};

// What the test coach asks of a document window; the window asks its views.
class TestCoachWindow
{
public:
    virtual ~TestCoachWindow() = default;

    virtual bool isTestCoachWindow() = 0;
    virtual bool isTestRunning() = 0;
    virtual void setTestCoachMode(int mode) = 0;
    virtual bool hasIdeasToTest() = 0;
};

} // namespace Velto::TestCoachMan
