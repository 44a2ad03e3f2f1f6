#pragma once

// Starting the programs a whole-process benchmark times: posix_spawn, so nothing of the
// benchmark's own memory is copied into the child and timed with it.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace veltrano::bench {

// Starts a program, its standard output into `output` (a file descriptor) or /dev/null, its
// error output into the file `errorFile` ("/dev/null" to silence it), or the benchmark's own
// when that is null. The child's id, or -1.
inline pid_t Spawn(const std::vector<std::string>& arguments, int output = -1,
                   const char* errorFile = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errorFile != nullptr)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile,
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace veltrano::bench
