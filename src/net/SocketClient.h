#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "net/FrameWriter.h"
#include "net/ISocketListener.h"
#include "net/RepeatingTimer.h"
#include "net/ServerInfo.h"
#include "net/TcpSocket.h"
#include "wire/ByteBuffer.h"

namespace hall {

// One TCP connection to one game server, run on its own threads: a connect thread, a receive
// thread that cuts the stream into frames, an analyse thread that decodes them for the
// listener, a writer thread that sends the queued frames in order, and a heartbeat timer. Always owned
// through a shared_ptr (Create): the workers keep the client alive while they run, so a listener may drop its
// last reference from any callback. A connection lives until Closed (the peer's close and every fault close
// it too).
class SocketClient : public std::enable_shared_from_this<SocketClient> {
  public:
    // Milliseconds the connect and every send may take, unless SetTimeout chose otherwise.
    static constexpr int32_t timeout = 10000;
    static constexpr uint32_t kHallKeepAliveId = 0x000000;
    static constexpr uint32_t kKeepAliveId = 0x010000;
    // The bytes of frames that may wait in each of a connection's queues: received and not yet
    // taken by the listener, taken by the listener and not yet handled (its own count, see
    // ISocketListener), or waiting to be sent. Each frame counts kFrameOverheadBytes more, so
    // a flood of tiny frames counts too. A connection whose backlog would pass it is closed.
    static constexpr size_t kMaxBacklogBytes = 4 * 1024 * 1024;
    static constexpr size_t kFrameOverheadBytes = 64;

    // Does not connect.
    static std::shared_ptr<SocketClient> Create(ServerInfo info, std::string name);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // The single listener slot. The listener must outlive the connection's callbacks.
    void Regiester(ISocketListener* listener);
    void UnRegiester();

    // Starts the connect thread and returns at once. Only the first call of a client counts.
    void startConnect();

    // Builds and encodes one frame of the first `length` bytes of payload and queues it for the
    // writer thread; never waits for the socket. Safe from any thread; frames go out whole and
    // in the order they were queued. A payload too large for one frame throws std::out_of_range
    // and nothing is sent; a write that takes longer than Timeout(), a write error or a send
    // backlog over the limit closes the connection (from the writer thread, for the first two).
    void SendMessage(int32_t cmdSendPrototolID, std::span<const uint8_t> payload, int32_t length);
    // Kept for the scripts that call it; sends nothing.
    void SendMessage(int32_t mainCmdID, int32_t subCmdID, std::span<const uint8_t> payload, int32_t length);

    // The limit of the connect and of each frame's write, read as each one starts.
    void SetTimeout(std::chrono::milliseconds limit) { m_timeoutMs = static_cast<int32_t>(limit.count()); }
    std::chrono::milliseconds Timeout() const { return std::chrono::milliseconds(m_timeoutMs.load()); }
    // The backlog limit of this connection's receive and send queues (kMaxBacklogBytes unless
    // changed; tests lower or raise it).
    void SetBacklogLimit(size_t bytes) { m_backlogLimit = bytes; }
    size_t BacklogLimit() const { return m_backlogLimit.load(); }

    // (Re)starts the heartbeat timer with the current heartInterval.
    void SendHeartBeat();

    // 1 live, 0 connected but stale (nothing decoded for more than heatOutTime ms), -1 down.
    int32_t SocketConnected() const;
    // The millisecond part (0..999) of the local time of the last decoded frame.
    int32_t GetLastHeartTime() const;

    // Closes the connection and stops everything; the listener hears OnSocketDisConnect when
    // a socket existed. Safe from any thread, the client's own workers included; of racing
    // calls one does the work. Also stops a connect still in progress.
    void Closed();

    const ServerInfo serveinfo;
    // "Hall" or another name: chooses the keep-alive command id and names the connection in logs.
    const std::string sockName;
    // Written by the owner before startConnect, read by the workers.
    std::atomic<int32_t> heartInterval{10000};
    std::atomic<int32_t> heatOutTime{11000};

  private:
    SocketClient(ServerInfo info, std::string name);

    void ConnectWorker();
    void OnConnectCompleted(int error);
    bool StartWorkers();
    void ReceiveLoop(std::shared_ptr<TcpSocket> socket);
    void AnalyseLoop();
    void OnHeartBeatTick();
    bool EnqueueFrame(std::span<const uint8_t> frame);
    void WriteLoop(std::shared_ptr<TcpSocket> socket);
    void CloseForBacklog(const std::string& what);
    void AwaitQueueDrained();
    void OpenDelivery();
    void QueueFrame(int32_t cmdSendPrototolID, std::span<const uint8_t> frame);
    std::shared_ptr<TcpSocket> CurrentSocket() const;
    void MarkHeartNow();
    ISocketListener* Listener() const { return lisitner.load(); }

    mutable std::mutex
        m_connectionLock;  // guards clientSocket, the thread handles, timer, m_closed, m_connectStarted
    std::shared_ptr<TcpSocket> clientSocket;
    std::thread m_connectThread;
    std::thread receiveSorketDataThread;
    std::thread analysePackListThread;
    std::thread m_writeThread;
    std::unique_ptr<RepeatingTimer> timer;
    bool m_connectStarted = false;
    bool m_closed = false;

    std::atomic<bool> receiveSorketDataThreadWork{false};
    std::atomic<bool> analysePackListThreadWork{false};
    // What "the socket reports connected" means here: the connect completed and no close ran.
    std::atomic<bool> m_connected{false};
    // Wakes the connect, receive and send waits once the client closes.
    WakePipe m_closeSignal;

    // Owned by the receive thread once it runs.
    std::unique_ptr<ByteBuffer> m_byteBuffer;

    std::mutex lockanalysePackList;  // guards analysePackList, m_queueOpen, m_deliveryOpen
    std::condition_variable m_analyseWake;
    std::condition_variable m_queueDrained;
    std::deque<std::vector<uint8_t>> analysePackList;
    size_t m_receivedBytes = 0;   // analysePackList's backlog
    bool m_queueOpen = true;      // false once the close dropped the queue
    bool m_deliveryOpen = false;  // frames wait until the listener heard of the connect

    struct OutgoingFrame {
        int32_t cmd = 0;
        std::vector<uint8_t> bytes;
    };
    std::mutex m_sendLock;  // guards m_sendQueue, m_sendBytes, m_sendOpen
    std::condition_variable m_sendWake;
    std::deque<OutgoingFrame> m_sendQueue;
    size_t m_sendBytes = 0;   // m_sendQueue's backlog
    bool m_sendOpen = false;  // true from the connect until the close

    // The writer thread writes through it, bounded by the time-out and woken by the close.
    FrameWriter m_frameWriter;

    static constexpr int64_t kNever = INT64_MIN;
    std::atomic<int64_t> m_lastHeartSteadyMs{kNever};  // for staleness, immune to clock changes
    std::atomic<int64_t> m_lastHeartWallMs{0};         // lastHeartTime as local date-time

    std::atomic<ISocketListener*> lisitner{nullptr};
    std::atomic<int32_t> m_timeoutMs{timeout};
    std::atomic<size_t> m_backlogLimit{kMaxBacklogBytes};
};

}  // namespace hall
