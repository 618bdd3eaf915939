// A stand-in for velmora-verify in the server's tests. It reads a record from stdin, takes
// the game and seed from its head and obeys the text after it:
//   score N        re-played: prints the success line with score N
//   refuse CODE    refused: prints the refusal line, exit 1
//   hang           sleeps without end        spin    burns CPU without end
//   eat            allocates until it fails  crash   aborts
//   garbage        prints a line that is not JSON
// The head it cannot read counts as a "bad_magic" refusal. With VELMORA_FAKE_VERIFIER_LOG
// set, each run appends a line to that file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadVarint(const std::string& bytes, size_t& at, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        auto byte = static_cast<unsigned char>(bytes[at++]);
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

}  // namespace

int main() {
    // Each run leaves a line where the test asks for one (to count runs).
    if (const char* log = std::getenv("VELMORA_FAKE_VERIFIER_LOG")) {
        if (FILE* file = std::fopen(log, "a")) {
            std::fputs("run\n", file);
            std::fclose(file);
        }
    }
    std::string record((std::istreambuf_iterator<char>(std::cin)),
                       std::istreambuf_iterator<char>());
    size_t at = 4;
    uint64_t format = 0, rules = 0, length = 0, seed = 0;
    if (record.compare(0, 4, "VREC") != 0 || !ReadVarint(record, at, format) ||
        !ReadVarint(record, at, rules) || !ReadVarint(record, at, length) ||
        length > record.size() - at) {
        std::puts(R"({"ok":false,"error":"bad_magic","message":"not a record"})");
        return 1;
    }
    std::string game = record.substr(at, length);
    at += length;
    if (!ReadVarint(record, at, seed)) {
        std::puts(R"({"ok":false,"error":"truncated","message":"cut short"})");
        return 1;
    }
    std::string command = record.substr(at);
    if (command.rfind("score ", 0) == 0) {
        std::printf(
            "{\"ok\":true,\"game\":\"%s\",\"seed\":%llu,\"rules_version\":%llu,\"score\":%s,"
            "\"digest\":\"00ff\",\"frames\":10800,\"cpu_ms\":1.5}\n",
            game.c_str(), static_cast<unsigned long long>(seed),
            static_cast<unsigned long long>(rules), command.substr(6).c_str());
        return 0;
    }
    if (command.rfind("refuse ", 0) == 0) {
        std::printf("{\"ok\":false,\"error\":\"%s\",\"message\":\"refused\"}\n",
                    command.substr(7).c_str());
        return 1;
    }
    if (command == "hang") {
        while (true) pause();
    }
    if (command == "spin") {
        volatile uint64_t counter = 0;
        while (true) counter = counter + 1;
    }
    if (command == "eat") {
        std::vector<char*> blocks;
        while (char* block = static_cast<char*>(std::malloc(1 << 24))) {
            std::memset(block, 1, 1 << 24);
            blocks.push_back(block);
        }
        std::abort();
    }
    if (command == "crash") std::abort();
    std::puts("this is not an answer");
    return 0;
}
