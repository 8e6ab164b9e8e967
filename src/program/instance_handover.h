// One Kovra per user: a second start hands what it was given to the running one over a local
// socket and ends. The running Kovra installs a handed-over archive or mod folder and comes to
// the front; a start with nothing to install only brings it to the front.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;

namespace kovra {

/// What a second start asks of the running Kovra.
struct HandoverRequest {
  /// An archive or mod folder to install (an absolute path), or empty: only come to the front.
  std::string install;
};

/// The request for a start with these command-line arguments (after the program name): the
/// first one, made absolute from the current folder, is to be installed.
HandoverRequest HandoverRequestFor(const std::vector<std::string>& arguments);

/// The per-user socket the running Kovra listens on, in the runtime folder.
std::string HandoverSocketPath();

/// Hands the request to the running Kovra. True once that one has confirmed it; false when
/// none answers within `timeout_ms` (it may still be starting: connecting is retried until
/// then).
bool SendToRunningKovra(const HandoverRequest& request, const std::string& socket_path,
                        int timeout_ms = 5000);

/// The running Kovra's end: receives requests while the event loop runs.
class HandoverServer {
 public:
  HandoverServer();
  ~HandoverServer();
  HandoverServer(const HandoverServer&) = delete;
  HandoverServer& operator=(const HandoverServer&) = delete;

  /// Listens on the socket. Only the holder of the single-instance lock calls this, so a
  /// socket file left by a Kovra that crashed is removed first. False when it cannot listen.
  bool Listen(const std::string& socket_path);

  /// Called with each request, from the event loop, once its sender has its answer.
  std::function<void(const HandoverRequest& request)> on_request;

 private:
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace kovra
