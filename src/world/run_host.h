#pragma once

// What a run asks of the window around it: blocking pauses, yields that handle waiting
// input (the Stop button is handled there), and showing which line is being executed.

#include <functional>

namespace vertunya {

class RunHost {
  public:
    virtual ~RunHost() = default;
    // Waits ms milliseconds on a clock that does not jump; handles no input. 0 returns at once.
    virtual void Pause(int ms) = 0;
    // The pause the interpreter makes at a line (StatementPause); a run line by line waits
    // for the pupil there instead.
    virtual void StatementPause(int ms) { Pause(ms); }
    // A run line by line has stopped at a line: handles waiting input, the pupil's keys
    // among it, until `released` is true (the next line asked for, another speed chosen or
    // Stop pressed). A host that cannot wait for a pupil goes on at once.
    virtual void AwaitNextLine(const std::function<bool()>& released) { (void)released; }
    // Handles all waiting window input, then returns.
    virtual void Yield() = 0;
    // Line `index` has become the text's current line; the window shows it at once.
    virtual void LineMarked(int index) = 0;
    // While the optimal solution runs in place of the pupil's text, the algorithm list and
    // the field panel are hidden; after it both are shown again with the pupil's text.
    virtual void ShowAlgorithmList(bool /*shown*/) {}
    virtual void ShowFieldPanel(bool /*shown*/) {}
    // Lets waiting input in where the run's rhythm has no yield: only on the way down a
    // loaded text nested deeper than any program written in the editor, so that Stop is
    // still heard there. It is not a yield of the run and nothing counts it as one.
    virtual void StayResponsive() {}
    // The pupil's run in a control run has executed as many lines as a reference run may
    // and has not ended: the window tells the pupil that the algorithm seems not to end and
    // that Stop ends it. Said once a run; the run goes on.
    virtual void RunSeemsEndless() {}
};

// A host that never waits and shows nothing: the judge without windows uses it.
class NullRunHost : public RunHost {
  public:
    void Pause(int) override {}
    void Yield() override {}
    void LineMarked(int) override {}
};

}  // namespace vertunya
