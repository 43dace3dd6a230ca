// The browser tests' configuration server: the project's local HTTPS server
// answering every file below a folder at its path, gzipped when the browser
// accepts it, with the header that lets a page of another origin read it.
// Prints "port N" when it listens and runs until its standard input closes,
// so it ends with the test runner.
//
//   web_config_server DIR
#include "support/LocalHttpsServer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: web_config_server DIR\n");
        return 2;
    }
    LocalHttpsServer server;
    server.addHeader("Access-Control-Allow-Origin: *");
    const std::filesystem::path root(argv[1]);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        // Gzipped for a browser that accepts it, as a web server sends JSON;
        // no validators (a page of another origin could read no ETag, and
        // If-None-Match would need a preflight this server does not answer).
        LocalHttpsServer::Document document;
        document.body = body.str();
        document.honourValidators = false;
        server.document("/" + std::filesystem::relative(entry.path(), root).generic_string(),
                        std::move(document));
        ++files;
    }
    std::printf("port %u files %d\n", static_cast<unsigned>(server.port()), files);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {}
    server.stop();
    return 0;
}
