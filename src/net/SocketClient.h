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
// listener, and a heartbeat timer. Always owned through a shared_ptr (Create): the workers
// keep the client alive while they run, so a listener may drop its last reference from any
// callback. A connection lives until Closed (the peer's close and every fault close it too).
class SocketClient : public std::enable_shared_from_this<SocketClient> {
  public:
    // Milliseconds the connect and every send may take, unless SetTimeout chose otherwise.
    static constexpr int32_t timeout = 10000;
    static constexpr uint32_t kHallKeepAliveId = 0x000000;
    static constexpr uint32_t kKeepAliveId = 0x010000;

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

    // Builds, encodes and writes one frame of the first `length` bytes of payload. Safe from
    // any thread; frames never interleave. A payload too large for one frame throws
    // std::out_of_range and nothing is sent; a time-out or write error closes the connection.
    void SendMessage(int32_t cmdSendPrototolID, std::span<const uint8_t> payload, int32_t length);
    // Kept for the scripts that call it; sends nothing.
    void SendMessage(int32_t mainCmdID, int32_t subCmdID, std::span<const uint8_t> payload, int32_t length);

    // The limit of the connect and of each send, read as each one starts.
    void SetTimeout(std::chrono::milliseconds limit) { m_timeoutMs = static_cast<int32_t>(limit.count()); }
    std::chrono::milliseconds Timeout() const { return std::chrono::milliseconds(m_timeoutMs.load()); }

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
    void EnqueueFrame(std::span<const uint8_t> frame);
    void AwaitQueueDrained();
    void OpenDelivery();
    void WriteFrame(int32_t cmdSendPrototolID, std::span<const uint8_t> frame);
    std::shared_ptr<TcpSocket> CurrentSocket() const;
    void MarkHeartNow();
    ISocketListener* Listener() const { return lisitner.load(); }

    mutable std::mutex
        m_connectionLock;  // guards clientSocket, the thread handles, timer, m_closed, m_connectStarted
    std::shared_ptr<TcpSocket> clientSocket;
    std::thread m_connectThread;
    std::thread receiveSorketDataThread;
    std::thread analysePackListThread;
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
    bool m_queueOpen = true;      // false once the close dropped the queue
    bool m_deliveryOpen = false;  // frames wait until the listener heard of the connect

    // Main-thread and heartbeat sends go through it, so frames stay whole on the socket.
    FrameWriter m_frameWriter;

    static constexpr int64_t kNever = INT64_MIN;
    std::atomic<int64_t> m_lastHeartSteadyMs{kNever};  // for staleness, immune to clock changes
    std::atomic<int64_t> m_lastHeartWallMs{0};         // lastHeartTime as local date-time

    std::atomic<ISocketListener*> lisitner{nullptr};
    std::atomic<int32_t> m_timeoutMs{timeout};
};

}  // namespace hall
