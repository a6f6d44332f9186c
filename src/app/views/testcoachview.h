#pragma once

namespace Velto::TestCoachMan {

// What the test coach's window asks of a view that can run a test over its ideas (the idea map).
class TestCoachView
{
public:
    virtual ~TestCoachView() = default;

    // A run starts or ends in the view's window.
    virtual void setTestCoachRunning(bool running) = 0;
    virtual bool testCoachState() = 0;
    // Whether there is anything to test.
    virtual bool hasTestCoachIdeas() = 0;
};

// What the test coach manager asks of a document window; the window asks its views.
class TestCoachWindow
{
public:
    virtual ~TestCoachWindow() = default;

    virtual bool canRunTestCoach() = 0;
    virtual bool hasTestCoachIdeas() = 0;
    virtual void setTestCoachRunning(bool running) = 0;
    virtual bool testCoachState() = 0;
};

} // namespace Velto::TestCoachMan
