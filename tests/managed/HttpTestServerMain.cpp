// orvik-http-test-server COMMAND [ARGUMENT...]: runs the command with the test HTTP server
// (tests/HttpTestServer.h) listening beside it; the command finds the server's base URL in
// ORVIK_TEST_HTTP_URL ("http://127.0.0.1:PORT"). Exits with the command's status. Main thread,
// beside the server's own threads.
#include "tests/HttpTestServer.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: orvik-http-test-server COMMAND [ARGUMENT...]\n");
        return 2;
    }
    int status = 1;
    {
        HttpTestServer server;
        if (server.GetPort() == 0)
        {
            std::fprintf(stderr, "orvik-http-test-server: no port to listen on\n");
            return 1;
        }
        setenv("ORVIK_TEST_HTTP_URL", server.Url("").c_str(), 1);
        const pid_t child = fork();
        if (child == 0)
        {
            execvp(argv[1], argv + 1);
            std::perror(argv[1]);
            _exit(127);
        }
        int childStatus = 0;
        if (child > 0 && waitpid(child, &childStatus, 0) == child)
            status = WIFEXITED(childStatus) ? WEXITSTATUS(childStatus) : 1;
    }
    return status;
}
