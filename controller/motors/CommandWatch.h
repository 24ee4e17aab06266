#pragma once
// What a motor command's waits on its module tell, and ask, whoever runs the
// command: that the module answered a poll (the command is still getting
// somewhere, however long it takes), and whether a stop has been asked for,
// which ends the wait as a failure at once. The controller passes one in so
// that a long command neither starves its watchdog nor outlasts a stop.
namespace plinth {

class CommandWatch {
public:
    virtual ~CommandWatch() = default;
    // The module answered one poll of a wait.
    virtual void answered() = 0;
    // True once the command should give up its wait.
    virtual bool stopAsked() = 0;
};

}  // namespace plinth
