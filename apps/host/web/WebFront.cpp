#include "apps/host/web/WebFront.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/host/Script.h"

extern char** environ;

namespace kiv::host {

namespace {

std::string FromEnv(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : std::move(fallback);
}

// The driver process, with a pipe each way: one JSON object a line.
class Bridge {
 public:
  explicit Bridge(const WebFrontSettings& s) {
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
      throw WebFrontUnavailable(std::string("no pipe for the driver: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<std::string> args = {s.node, s.bridge, s.webDir};
    if (!s.chromium.empty()) args.push_back(s.chromium);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int r = posix_spawnp(&pid_, s.node.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    to_ = toChild[1];
    from_ = fromChild[0];
    if (r != 0) {
      pid_ = -1;
      throw WebFrontUnavailable("cannot run " + s.node + " (Debian: nodejs): " + std::strerror(r));
    }
    const nlohmann::json first = Read();
    if (first.contains("fatal")) {
      const std::string why = first["fatal"].get<std::string>();
      if (first.value("missing", false)) throw WebFrontUnavailable(why);
      throw std::runtime_error("the web front end did not start: " + why);
    }
    if (!first.value("ready", false)) throw WebFrontUnavailable("the driver did not start");
  }
  ~Bridge() {
    if (to_ >= 0) close(to_);  // the end of its input: the driver closes the browser
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  nlohmann::json Request(const nlohmann::json& request) {
    const std::string text = request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string_view rest = text;
    while (!rest.empty()) {
      const ssize_t n = write(to_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("the web front end's driver ended");
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    nlohmann::json answer = Read();
    if (answer.contains("fatal")) throw std::runtime_error(answer["fatal"].get<std::string>());
    return answer;
  }

 private:
  nlohmann::json Read() {
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        try {
          return nlohmann::json::parse(line);
        } catch (const nlohmann::json::exception&) {
          throw std::runtime_error("the web front end's driver wrote " + line.substr(0, 200));
        }
      }
      char chunk[65536];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw WebFrontUnavailable("the web front end's driver ended without an answer");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string buffer_;
};

}  // namespace

WebFrontSettings WebFrontSettings::FromEnvironment() {
  WebFrontSettings s;
  s.node = FromEnv("KIVINPUT_NODE", "node");
#ifdef KIVINPUT_WEB_BRIDGE
  s.bridge = KIVINPUT_WEB_BRIDGE;
#endif
#ifdef KIVINPUT_WEB_DIR
  s.webDir = KIVINPUT_WEB_DIR;
#endif
  s.bridge = FromEnv("KIVINPUT_WEB_BRIDGE", s.bridge);
  s.webDir = FromEnv("KIVINPUT_WEB_DIR", s.webDir);
  s.chromium = FromEnv("KIVINPUT_CHROMIUM", "");
  return s;
}

void UseWebFront(ScriptHost& host, const WebFrontSettings& settings) {
  // A driver that ends with the pipe closed is an error answer, not a signal.
  signal(SIGPIPE, SIG_IGN);
  auto bridge = std::make_shared<std::unique_ptr<Bridge>>();
  for (const std::string& keyword : host.Keywords()) {
    if (keyword == "help") continue;
    host.Register(keyword, [bridge, settings](ScriptHost& h, const CommandLine& line) {
      if (!*bridge) *bridge = std::make_unique<Bridge>(settings);
      const std::string text = line.keyword + (line.rest.empty() ? "" : " ") + std::string(line.rest);
      const nlohmann::json answer = (*bridge)->Request({{"line", text}, {"number", line.number}});
      h.Out().Stream() << answer.value("out", "");
      const std::string error = answer.value("error", "");
      if (!error.empty()) throw ScriptError(error);
    });
  }
}

}  // namespace kiv::host
