#pragma once

#include <sys/types.h>

#include <string>

// The app's one link to the chess engine: a child process that reads command lines on its
// standard input and whose standard output is collected without ever waiting.
class EngineHelper {
  public:
    // Exists from library load on; no process runs until init.
    static EngineHelper* instance;
    static EngineHelper* GetInstance();

    EngineHelper();
    virtual ~EngineHelper();
    EngineHelper(const EngineHelper&) = delete;
    EngineHelper& operator=(const EngineHelper&) = delete;

    // The app's private files folder, into which the launcher has placed engine.exe. Used by
    // the next init.
    void setFilesDir(const std::string& dir);
    const std::string& enginePath() const { return path; }

    // Starts a fresh engine with new pipes; a previous engine is ended and reaped first.
    void init();
    // Sends one line (the text up to any NUL, then a newline). If the write fails the engine
    // is restarted and the line is lost.
    void setCmd(const std::string& command);
    // Whatever the engine has written so far: at most 4095 bytes, possibly empty, possibly
    // ending inside a line. Never waits.
    std::string getCmd();

  private:
    void endEngine();
    void closePipes();

    int commandPipe[2] = {-1, -1};
    int replyPipe[2] = {-1, -1};
    pid_t enginePid = -1;
    std::string path;
};
