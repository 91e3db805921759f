#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The app's one link to the chess engine: a child process that reads command lines on its
// standard input and whose standard output is collected without ever waiting. Nothing
// here waits on the engine for more than a short, fixed time, but the app's end
// (shutdown() and the destructor).
class EngineHelper {
  public:
    // Exists from library load on; no process runs until init.
    static EngineHelper* instance;
    static EngineHelper* GetInstance();

    EngineHelper();
    // Ends the engine as shutdown() does, without sending "quit".
    virtual ~EngineHelper();
    EngineHelper(const EngineHelper&) = delete;
    EngineHelper& operator=(const EngineHelper&) = delete;

    // The app's private files folder, into which the launcher has placed engine.exe. Used by
    // the next init.
    void setFilesDir(const std::string& dir);
    const std::string& enginePath() const { return path; }

    // Starts a fresh engine with new pipes. A previous engine is killed without waiting
    // for it and reaped by a later call. Waits at most kStartWaitMs to learn whether the
    // engine program could be run.
    void init();
    // False when the last init could not run the engine program (missing, not executable,
    // no program): nobody answers until an init finds one.
    bool hasEngine() const { return engineRuns; }
    // Sends one line (the text up to any NUL, then a newline). A write that fails, or that
    // the engine does not take within kWriteTimeoutMs, restarts the engine and the line is
    // lost; after shutdown() it only fails.
    void setCmd(const std::string& command);
    // Whatever the engine has written so far: at most 4095 bytes, possibly empty, possibly
    // ending inside a line. Never waits.
    std::string getCmd();
    // Sends option lines ("setoption ...") unless they are the ones this process was sent
    // last, so that a screen tells the engine what a search needs and the process keeps it.
    // A fresh process (init) has been sent none; one started by a write that fails on the
    // way gets them all.
    void setOptions(const std::vector<std::string>& options);
    const std::vector<std::string>& sentOptions() const { return optionsSent; }
    // Does nothing: the engine runs as a process of its own, there is no thread to stop.
    void stopthread();
    // The end of the app: sends "quit", gives the engine kQuitGraceMs to end by itself,
    // then ends it by force, and reaps every engine this link started. No engine is
    // started again until the next init().
    void shutdown();

    static constexpr int kWriteTimeoutMs = 50;
    static constexpr int kStartWaitMs = 1000;
    static constexpr int kQuitGraceMs = 500;

  private:
    bool writeLine(const std::string& line);
    void retire();
    void reapRetired();
    void endEngine(int graceMs);
    void closePipes();
    // Whether the child behind `report` ran the engine program: its close-on-exec end
    // closes when it does, and carries errno when it cannot.
    bool reportsRunning(int report);

    int commandPipe[2] = {-1, -1};
    int replyPipe[2] = {-1, -1};
    pid_t enginePid = -1;
    // Killed engines not reaped yet.
    std::vector<pid_t> retired;
    bool shutDown = false;
    bool engineRuns = true;
    std::string path;
    std::vector<std::string> optionsSent;
};
