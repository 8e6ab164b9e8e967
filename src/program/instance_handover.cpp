/*
 * Carries a second start's request to the running Kovra over a local socket and receives it there.
 * The sender connects, retrying every 50 ms until its deadline, writes "install\n" plus the path
 * or "show\n", ends it with a NUL and waits for "ok\n". The server gathers bytes per connection
 * until the NUL, answers at once, then queues the request on the event loop for on_request.
 * HandoverRequestFor and HandoverSocketPath supply the path and the socket name that both ends
 * share.
 */
#include "program/instance_handover.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <filesystem>

#include "platform/environment.h"

namespace kovra {
namespace {

// A request is "install\n<path>" or "show\n", ended by a NUL byte (which no path holds); the
// answer is "ok\n".
constexpr char kEnd = '\0';
const QByteArray kInstall = "install\n";
const QByteArray kShow = "show\n";
const QByteArray kAnswer = "ok\n";

}  // namespace

HandoverRequest HandoverRequestFor(const std::vector<std::string>& arguments) {
  // A missing or empty first argument gives an empty install path, which the sender turns into a
  // "show" request.
  if (arguments.empty() || arguments.front().empty()) return {};
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(arguments.front(), error);
  // When absolute() fails, the argument is passed on as given; otherwise "sub/../mod.ss2mod"
  // started from /home/u becomes "/home/u/mod.ss2mod".
  return {error ? arguments.front() : absolute.lexically_normal().string()};
}

std::string HandoverSocketPath() {
  // The user id in the name keeps each user's instances apart within the runtime folder.
  return RuntimeDir() + "/kovra-" + std::to_string(getuid()) + ".socket";
}

bool SendToRunningKovra(const HandoverRequest& request, const std::string& socket_path,
                        int timeout_ms) {
  // One deadline covers connecting, writing and reading, so the timeout bounds the whole exchange
  // rather than each step.
  QDeadlineTimer deadline(timeout_ms);
  QLocalSocket socket;
  QString name = QString::fromLocal8Bit(socket_path.c_str());
  while (true) {
    socket.connectToServer(name);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);  // the running Kovra may not listen yet
  }
  QByteArray message =
      request.install.empty() ? kShow : kInstall + QByteArray::fromStdString(request.install);
  message.append(kEnd);
  socket.write(message);
  if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
  QByteArray answer;
  // Reads until the reply ends in "ok\n"; any reply with extra bytes before it then fails the
  // equality test below.
  while (!answer.endsWith(kAnswer)) {
    if (deadline.hasExpired() ||
        !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      return false;
    }
    answer += socket.readAll();
  }
  return answer == kAnswer;
}

HandoverServer::HandoverServer() : server_(std::make_unique<QLocalServer>()) {}

HandoverServer::~HandoverServer() = default;

bool HandoverServer::Listen(const std::string& socket_path) {
  QString name = QString::fromLocal8Bit(socket_path.c_str());
  QLocalServer::removeServer(name);
  // UserAccessOption limits who may connect to the socket's owner.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) return false;
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      // Shared so that every readyRead on this connection appends to the same buffer, which lives
      // as long as the lambda holding it.
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        qsizetype end = buffer->indexOf(kEnd);
        if (end < 0) return;
        QByteArray message = buffer->left(end);
        // Only the first NUL-ended message counts; any bytes after it are dropped by this clear.
        buffer->clear();
        socket->write(kAnswer);
        socket->flush();
        // The request is carried out once the sender has its answer: an install can take
        // long and opens boxes of its own.
        HandoverRequest request;
        if (message.startsWith(kInstall))
          request.install = message.mid(kInstall.size()).toStdString();
        QTimer::singleShot(0, server_.get(), [this, request] {
          if (on_request) on_request(request);
        });
      });
    }
  });
  return true;
}

}  // namespace kovra
