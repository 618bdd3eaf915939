/*
 * Starts the backend from its command line and serves until it is stopped. The address is bound
 * before it is announced, so a failed bind exits with 1 and prints no address, while a bad command
 * line exits with 2.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "app/velmora-server/command_line.hpp"
#include "server/http/velmora_server.hpp"

int main(int argc, char** argv) {
    using namespace Velmora::Server;
    CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.show_help) {
        std::cout << HelpText();
        return 0;
    }
    if (!line.error.empty()) {
        std::cerr << "velmora-server: " << line.error << "\n";
        return 2;
    }
    // SIGINT and SIGTERM are taken by a watcher thread, which stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before any thread is started, since new threads inherit this mask. A thread with
    // SIGINT unblocked could take the signal and end the process before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);

    VelmoraServer server(line.options);
    try {
        server.Bind();
    } catch (const std::exception& error) {
        std::cerr << "velmora-server: " << error.what() << "\n";
        return 1;
    }
    std::thread watcher([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
    watcher.detach();
    // std::endl flushes, so a program reading this through a pipe gets the line before Serve takes
    // over.
    std::cout << "listening on " << server.BaseAddress() << std::endl;
    server.Serve();
    server.Stop();
    return 0;
}
