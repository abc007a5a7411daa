#pragma once
// What every operation of the program returns, whatever it does: whether it
// did what the installer asked, and what it produced. The operation has told
// the installer its whole outcome already (through the operation view), so
// callers only decide what to do next: load the tabs, choose an exit status.

#include <QString>

#include <optional>
#include <variant>

namespace nodra::base {

// Below the operation level a step that can fail says so one way: it returns
// its failure, nothing when it worked, else what went wrong in the
// installer's words, for the operation to tell. Its name says that it
// returns a failure, so that the condition reads the right way round:
// `if (const auto failure = link::FailureToOpen(port)) ...`.
using Failure = std::optional<QString>;

enum class Outcome {
    Succeeded,
    Failed,      // the panel, the line, the port or the disk did not do it
    Refused,     // the input cannot be sent or written (a file, a field): nothing was touched
    Cancelled,   // the installer stopped it
    NotStarted,  // another operation holds the line
};

template <class Data = std::monostate>
struct Result {
    Outcome outcome = Outcome::Failed;
    Data data{};  // what it produced; complete only when it succeeded

    bool succeeded() const { return outcome == Outcome::Succeeded; }
};

using Done = Result<>;

}  // namespace nodra::base
