/*
 * Runs one TCP connection from name lookup to shutdown. The connect worker opens the socket and
 * starts the others; received bytes are cut into frames, queued, decoded and handed to the
 * listener, while outgoing frames pass through a second queue to the writer. Both queues are
 * bounded by the same byte limit, and passing it closes the connection. Faults after the connect
 * lead to Closed, which takes the socket and thread handles under m_connectionLock and joins the
 * workers without it. A client is used once: after Closed it cannot connect again.
 */
#include "net/SocketClient.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "core/GameDebug.h"
#include "net/EndpointResolver.h"
#include "wire/FrameCutter.h"
#include "wire/PacketCodec.h"

namespace hall {

namespace {

constexpr std::string_view kTag = "Normal";

using Clock = std::chrono::steady_clock;

int64_t SteadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

int64_t WallNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Joins a worker that has been told to stop; a thread never joins itself (it is then on its
// way out and keeps the client alive through its own reference).
void Finish(std::thread& thread) {
    // False for a thread that was never started or whose handle was moved away. A handle still
    // joinable at its destruction would terminate the process, so each one passes through here.
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

}  // namespace

std::shared_ptr<SocketClient> SocketClient::Create(ServerInfo info, std::string name) {
    return std::shared_ptr<SocketClient>(new SocketClient(std::move(info), std::move(name)));
}

SocketClient::SocketClient(ServerInfo info, std::string name)
    : serveinfo(std::move(info)), sockName(std::move(name)) {}

SocketClient::~SocketClient() {
    // Reached once no worker holds the client any more, or from the last one on its way out.
    timer.reset();
    Finish(m_connectThread);
    Finish(receiveSorketDataThread);
    Finish(analysePackListThread);
    Finish(m_writeThread);
}

void SocketClient::Regiester(ISocketListener* listener) {
    lisitner.store(listener);
}

void SocketClient::UnRegiester() {
    // Affects later loads of the slot only: a worker that has already fetched the pointer still
    // finishes its callback, and this call does not wait for it.
    lisitner.store(nullptr);
}

void SocketClient::startConnect() {
    std::lock_guard<std::mutex> lock(m_connectionLock);
    if (m_connectStarted || m_closed) {
        GameDebug::LogWarning("SocketClient " + sockName + " connects only once", kTag);
        return;
    }
    m_connectStarted = true;
    // The handle is assigned while the lock is held, so a Closed on another thread cannot run
    // between the start and the assignment and miss the thread. The captured reference keeps the
    // client alive until the worker returns.
    m_connectThread = std::thread([self = shared_from_this()] {
        try {
            self->ConnectWorker();
        } catch (const std::exception& error) {
            // Starting a worker can fail when the system is out of threads.
            GameDebug::LogError("SocketClient " + self->sockName + " connect error: " + error.what(), kTag);
            self->Closed();
        }
    });
}

std::shared_ptr<TcpSocket> SocketClient::CurrentSocket() const {
    std::lock_guard<std::mutex> lock(m_connectionLock);
    return clientSocket;
}

void SocketClient::ConnectWorker() {
    std::optional<Endpoint> endpoint = EndpointResolver::Resolve(serveinfo);
    // No socket exists yet, so the listener hears nothing and SocketConnected stays at -1.
    if (!endpoint) return;

    std::string error;
    std::shared_ptr<TcpSocket> socket = TcpSocket::Open(endpoint->family, error);
    if (!socket) {
        GameDebug::LogError("SocketClient " + sockName + " cannot create a socket: " + error, kTag);
        return;
    }
    if (!m_closeSignal.Valid()) {
        GameDebug::LogError("SocketClient " + sockName + " cannot create its wake-up pipe", kTag);
        return;
    }
    {
        // The check and the publication share one lock. Either Closed ran first and the connect
        // stops here, or Closed finds this socket and shuts it down.
        std::lock_guard<std::mutex> lock(m_connectionLock);
        if (m_closed) return;  // closed while the name was resolved
        clientSocket = socket;
    }

    int status =
        connect(socket->Fd(), reinterpret_cast<const sockaddr*>(&endpoint->address), endpoint->length);
    if (status == 0) {
        OnConnectCompleted(0);
        return;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect that is still under way; any
    // other error is final.
    if (errno != EINPROGRESS) {
        OnConnectCompleted(errno);
        return;
    }
    int waitError = 0;
    const auto deadline = Clock::now() + Timeout();
    switch (WaitForSocket(socket->Fd(), POLLOUT, m_closeSignal.ReadFd(), deadline, waitError)) {
        case WaitResult::Ready: {
            int connectError = 0;
            socklen_t size = sizeof connectError;
            // POLLOUT only tells that the attempt has ended, not that it succeeded. SO_ERROR holds
            // the outcome, 0 for a connection.
            if (getsockopt(socket->Fd(), SOL_SOCKET, SO_ERROR, &connectError, &size) != 0)
                connectError = errno;
            OnConnectCompleted(connectError);
            return;
        }
        case WaitResult::Woken:
            return;  // closed meanwhile
        case WaitResult::TimedOut:
            GameDebug::LogWarning("connect Time Out", kTag);
            // The listener gets two calls in this case: the time-out here, then OnSocketDisConnect
            // from Closed, because the socket is already published.
            if (ISocketListener* listener = Listener()) listener->OnSocketConnectTimout(*this);
            GameDebug::Log("SocketClient------ConnectWorker---------", kTag);
            Closed();
            return;
        case WaitResult::Failed:
            GameDebug::LogError("SocketClient " + sockName + " connect wait error: " + ErrorText(waitError),
                                kTag);
            return;
    }
}

void SocketClient::OnConnectCompleted(int error) {
    if (error != 0) {
        // The socket stays unconnected in place: the state reads -1 and no event is raised.
        GameDebug::LogError("SocketClient " + sockName + " connect error: " + ErrorText(error), kTag);
        return;
    }
    GameDebug::Log("connectSuccess", kTag);
    // The order matters: the workers run first so the listener can send from its success callback,
    // and delivery opens last so no frame reaches the listener before that callback has returned.
    // False means a close came in between, and then no success is reported.
    if (!StartWorkers()) return;
    if (ISocketListener* listener = Listener()) listener->OnSocketConnectSuccess(*this);
    OpenDelivery();
}

bool SocketClient::StartWorkers() {
    GameDebug::Log("StartWorkers", kTag);
    {
        // Held over all the starts, so Closed sees either none of the workers or all of them. The
        // state is set before each thread that tests it: ReceiveLoop closes the client when
        // m_connected is false, and WriteLoop returns at once when m_sendOpen is false. m_sendLock
        // is taken inside m_connectionLock here; taking them the other way round elsewhere could
        // deadlock.
        std::lock_guard<std::mutex> lock(m_connectionLock);
        if (m_closed || !clientSocket) return false;
        m_connected = true;
        m_byteBuffer = std::make_unique<ByteBuffer>();
        receiveSorketDataThreadWork = true;
        receiveSorketDataThread =
            std::thread([self = shared_from_this(), socket = clientSocket] { self->ReceiveLoop(socket); });
        analysePackListThreadWork = true;
        analysePackListThread = std::thread([self = shared_from_this()] { self->AnalyseLoop(); });
        {
            std::lock_guard<std::mutex> sendLock(m_sendLock);
            m_sendOpen = true;
        }
        m_writeThread =
            std::thread([self = shared_from_this(), socket = clientSocket] { self->WriteLoop(socket); });
    }
    // Must stay outside the block above, since it takes m_connectionLock itself and the mutex is
    // not recursive.
    SendHeartBeat();
    return true;
}

void SocketClient::OpenDelivery() {
    {
        std::lock_guard<std::mutex> lock(lockanalysePackList);
        m_deliveryOpen = true;
    }
    m_analyseWake.notify_all();
}

void SocketClient::ReceiveLoop(std::shared_ptr<TcpSocket> socket) {
    ByteBuffer& buffer = *m_byteBuffer;
    std::vector<uint8_t> chunk(ByteBuffer::MAX_LENGTH);
    bool overflow = false;
    const FrameCutter::FrameSink sink = [this, &overflow](std::span<const uint8_t> frame) {
        // One Cut call can yield several frames. After the first refusal the rest are skipped, and
        // the loop closes the connection once Cut returns.
        if (!overflow && !EnqueueFrame(frame)) overflow = true;
    };
    try {
        while (receiveSorketDataThreadWork) {
            if (!m_connected) {
                GameDebug::LogError("Failed to clientSocket server 111.", kTag);
                Closed();
                return;
            }
            int waitError = 0;
            WaitResult waited =
                WaitForSocket(socket->Fd(), POLLIN, m_closeSignal.ReadFd(), std::nullopt, waitError);
            if (!receiveSorketDataThreadWork || waited == WaitResult::Woken) return;
            if (waited == WaitResult::Failed)
                throw std::system_error(waitError, std::generic_category(), "poll");

            // Never more than the free room: a burst of any size is taken in turns.
            ssize_t count = recv(socket->Fd(), chunk.data(), static_cast<size_t>(buffer.Remaining()), 0);
            // The peer ended its stream. Complete frames are already queued; an unfinished one
            // left in the buffer is dropped.
            if (count == 0) {
                AwaitQueueDrained();
                Closed();
                return;
            }
            if (count < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), "recv");
            }
            buffer.PushByteArray(std::span<const uint8_t>(chunk.data(), static_cast<size_t>(count)));
            if (buffer.Length() < 3) continue;
            if (FrameCutter::Cut(buffer, sink) == FrameCutter::Result::FrameTooLong) {
                // The length is the first two bytes, high byte first: 0x01 0x2C reads as 256 + 44
                // = 300.
                int32_t length = (buffer.Get(0) << 8) | buffer.Get(1);
                GameDebug::LogError("SocketClient " + sockName + " received a frame length of " +
                                        std::to_string(length) + ", more than a frame can hold; closing",
                                    kTag);
                AwaitQueueDrained();
                Closed();
                return;
            }
            if (overflow) {
                CloseForBacklog("received frames wait for the listener");
                return;
            }
        }
    } catch (const std::exception& error) {
        if (!receiveSorketDataThreadWork) return;  // the close pulled the socket away
        GameDebug::LogWarning(std::string("SocketClient ReceiveLoop error: ") + error.what(), kTag);
        // A receive thread that stopped would leave the connection open but deaf.
        AwaitQueueDrained();
        Closed();
    }
}

void SocketClient::AwaitQueueDrained() {
    // The frames that arrived before the stream ended are the peer's last words (a kick
    // notice, say): the listener gets them before it hears of the close.
    std::unique_lock<std::mutex> lock(lockanalysePackList);
    // A close by another thread empties the queue and clears m_queueOpen, which also ends this
    // wait; without that test Closed could wait forever to join the receive thread. While delivery
    // is not open yet, queued frames keep the wait going.
    m_queueDrained.wait(lock, [this] { return !m_queueOpen || analysePackList.empty(); });
}

bool SocketClient::EnqueueFrame(std::span<const uint8_t> frame) {
    {
        std::lock_guard<std::mutex> lock(lockanalysePackList);
        // After a close the frame is dropped but reported as accepted, so the receiver does not
        // take it for an overflow.
        if (!m_queueOpen) return true;
        const size_t cost = frame.size() + kFrameOverheadBytes;
        // With the default limit of 4194304 bytes, frames of 36 bytes cost 36 + 64 = 100 each, so
        // 41943 of them may wait and the next one is refused.
        if (m_receivedBytes + cost > BacklogLimit()) return false;
        m_receivedBytes += cost;
        analysePackList.emplace_back(frame.begin(), frame.end());
    }
    m_analyseWake.notify_one();
    return true;
}

void SocketClient::CloseForBacklog(const std::string& what) {
    // A peer that floods (or a listener that cannot keep up) would otherwise grow the queue
    // without end.
    GameDebug::LogError("SocketClient " + sockName + " closes: " + what +
                            ", more than its backlog limit of " + std::to_string(BacklogLimit()) + " bytes",
                        kTag);
    Closed();
}

void SocketClient::AnalyseLoop() {
    ByteBuffer frameBuffer;
    try {
        while (analysePackListThreadWork) {
            std::vector<uint8_t> frame;
            {
                std::unique_lock<std::mutex> lock(lockanalysePackList);
                // Waits for a frame that may be delivered, or for the close. The close is tested
                // first afterwards because it leaves the queue empty, and front() needs an
                // element.
                m_analyseWake.wait(
                    lock, [this] { return !m_queueOpen || (m_deliveryOpen && !analysePackList.empty()); });
                if (!m_queueOpen) break;
                frame = std::move(analysePackList.front());
                analysePackList.pop_front();
                // Must subtract exactly what EnqueueFrame added, or the count would drift from the
                // queue.
                m_receivedBytes -= frame.size() + kFrameOverheadBytes;
                // Signals when the last frame is taken, not when it is handled. The listener still
                // gets that frame before the disconnect, because Closed joins this thread before
                // it reports.
                if (analysePackList.empty()) m_queueDrained.notify_all();
            }
            // Too short to hold a header: skipped without closing and without counting as a sign
            // of life.
            if (frame.size() < static_cast<size_t>(PacketCodec::HEADER_LENGTH)) continue;

            frameBuffer.Initialize();
            frameBuffer.PushByteArray(frame);
            int32_t frameSize = frameBuffer.Length();
            if (!PacketCodec::DecodeFrame(frameBuffer, frameSize)) {
                GameDebug::LogError("===================>Failed to decoderSocketData.<========", kTag);
                // Delivery cannot go on after a corrupt frame; closing lets the owner hear of it.
                Closed();
                break;
            }
            // Only a frame that decoded refreshes the time, whether or not a listener is
            // registered.
            MarkHeartNow();
            uint32_t cmdId = PacketCodec::CommandId(frameBuffer);
            std::vector<uint8_t> payload(frameBuffer.Data() + PacketCodec::HEADER_LENGTH,
                                         frameBuffer.Data() + frameSize);
            // Taken before the call because the payload is moved in the same argument list, whose
            // evaluation order is not fixed.
            int32_t length = static_cast<int32_t>(payload.size());
            ISocketListener* listener = Listener();
            if (listener && !listener->didReceiveMessage(*this, cmdId, std::move(payload), length)) {
                CloseForBacklog("frames wait for the listener to handle them");
                break;
            }
        }
    } catch (const std::exception& error) {
        GameDebug::LogError(std::string("SocketClient AnalyseLoop error: ") + error.what(), kTag);
        Closed();
    }
    GameDebug::Log("SocketClient------AnalyseLoop---------end", kTag);
}

void SocketClient::MarkHeartNow() {
    // The steady clock serves the staleness test, the wall clock only GetLastHeartTime.
    m_lastHeartSteadyMs = SteadyNowMs();
    m_lastHeartWallMs = WallNowMs();
}

void SocketClient::SendHeartBeat() {
    std::unique_ptr<RepeatingTimer> previous;
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        previous = std::move(timer);
    }
    previous.reset();  // outside the lock: a tick in progress may need it
    GameDebug::Log("Heart Beat Thread Start!!1", kTag);
    // Counts the start as a sign of life, so a new connection reads as live before its first frame
    // arrives.
    MarkHeartNow();
    int32_t period = heartInterval;
    if (period <= 0) {
        GameDebug::LogWarning("SocketClient " + sockName + " heartbeat period " + std::to_string(period) +
                                  " ms is not positive; no heartbeat",
                              kTag);
        return;
    }
    // The timer holds only a weak reference. A shared one would form a cycle, client to timer to
    // client, and the client would never be destroyed.
    auto next =
        std::make_unique<RepeatingTimer>(std::chrono::milliseconds(period), [weak = weak_from_this()] {
            if (std::shared_ptr<SocketClient> self = weak.lock()) self->OnHeartBeatTick();
        });
    {
        std::lock_guard<std::mutex> lock(m_connectionLock);
        // Closed has already taken the old timer by the time m_closed reads true; one stored after
        // that would go on ticking with nobody to stop it.
        if (!m_closed) {
            timer = std::move(next);
            return;
        }
    }
    next.reset();  // closed meanwhile
}

void SocketClient::OnHeartBeatTick() {
    try {
        if (m_connected) {
            // The keep-alive is a frame without payload: command 0 for the connection named
            // "Hall", 0x010000 (65536) for the others.
            uint32_t id = sockName == "Hall" ? kHallKeepAliveId : kKeepAliveId;
            SendMessage(static_cast<int32_t>(id), {}, 0);
            return;
        }
        std::unique_ptr<RepeatingTimer> own;
        {
            std::lock_guard<std::mutex> lock(m_connectionLock);
            // Moved out under the lock and destroyed after it is released, as in SendHeartBeat.
            own = std::move(timer);
        }
        own.reset();
        GameDebug::LogError("clientSocket Disconnected!!", kTag);
    } catch (const std::exception& error) {
        GameDebug::LogError(std::string("SocketClient heartbeat error: ") + error.what(), kTag);
    }
}

void SocketClient::SendMessage(int32_t cmdSendPrototolID, std::span<const uint8_t> payload, int32_t length) {
    if (length < 0 || static_cast<size_t>(length) > payload.size()) {
        // A header that disagrees with the bytes behind it would corrupt the peer's stream.
        GameDebug::LogError("SocketClient " + sockName + " SendMessage length " + std::to_string(length) +
                                " does not fit the payload of " + std::to_string(payload.size()) + " bytes",
                            kTag);
        return;
    }
    ByteBuffer buffer;
    // Only the first `length` bytes go into the frame, so a caller may pass a larger buffer. When
    // BuildFrame refuses, nothing is queued and the connection stays open.
    if (!PacketCodec::BuildFrame(buffer, static_cast<uint32_t>(cmdSendPrototolID),
                                 payload.first(static_cast<size_t>(length))))
        return;
    QueueFrame(cmdSendPrototolID, buffer.ValidBytes());
}

void SocketClient::SendMessage(int32_t, int32_t, std::span<const uint8_t>, int32_t) {}

// Decides under m_sendLock but closes after releasing it, since Closed takes the same lock.
// Sending before the connect has completed finds m_sendOpen false and also closes the client,
// which ends a connect in progress, so callers must wait for the success callback.
void SocketClient::QueueFrame(int32_t cmdSendPrototolID, std::span<const uint8_t> frame) {
    const size_t cost = frame.size() + kFrameOverheadBytes;
    bool open = false;
    size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(m_sendLock);
        open = m_sendOpen;
        waiting = m_sendBytes;
        if (open && waiting + cost <= BacklogLimit()) {
            m_sendBytes += cost;
            m_sendQueue.push_back({cmdSendPrototolID, std::vector<uint8_t>(frame.begin(), frame.end())});
            m_sendWake.notify_one();
            return;
        }
    }
    if (!open) {
        GameDebug::LogError("send message error..the socket is not connected", kTag);
        Closed();
        return;
    }
    CloseForBacklog(std::to_string(waiting) + " bytes of frames wait to be sent");
}

void SocketClient::WriteLoop(std::shared_ptr<TcpSocket> socket) {
    for (;;) {
        OutgoingFrame frame;
        {
            std::unique_lock<std::mutex> lock(m_sendLock);
            m_sendWake.wait(lock, [this] { return !m_sendOpen || !m_sendQueue.empty(); });
            // A close wins over waiting frames: what is still queued is not sent.
            if (!m_sendOpen) return;
            frame = std::move(m_sendQueue.front());
            m_sendQueue.pop_front();
            // The frame being written no longer counts towards the backlog.
            m_sendBytes -= frame.bytes.size() + kFrameOverheadBytes;
        }
        std::string errorText;
        // The deadline is set anew for each frame, so a long queue may take many times Timeout()
        // in all. This thread does the connection's queued writes one by one, which keeps frames
        // whole.
        const FrameWriter::Outcome outcome = m_frameWriter.Write(*socket, frame.bytes, m_closeSignal.ReadFd(),
                                                                 Clock::now() + Timeout(), errorText);
        if (outcome == FrameWriter::Outcome::TimedOut) {
            // Logged before the close, which tells the listener: the line is there when it hears.
            GameDebug::Log("Failed to SendMessage server.  cmdSendPrototolID=" + std::to_string(frame.cmd),
                           kTag);
            Closed();
            return;
        }
        if (outcome == FrameWriter::Outcome::Failed) {
            GameDebug::LogError("send message error.." + errorText, kTag);
            Closed();
            return;
        }
    }
}

int32_t SocketClient::SocketConnected() const {
    if (!CurrentSocket()) return -1;
    bool connected = m_connected;
    int64_t last = m_lastHeartSteadyMs;
    // With heatOutTime at 11000, a last frame 11000 ms ago still gives 1 and 11001 ms gives 0. The
    // kNever test comes first because subtracting INT64_MIN would overflow.
    if (connected && last != kNever && SteadyNowMs() - last <= heatOutTime) return 1;
    return connected ? 0 : -1;
}

int32_t SocketClient::GetLastHeartTime() const {
    // A wall time of 98765432 ms gives 432; before the first mark the result is 0.
    return static_cast<int32_t>(m_lastHeartWallMs % 1000);
}

void SocketClient::Closed() {
    GameDebug::Log("NetSocketClose", kTag);
    std::shared_ptr<TcpSocket> socket;
    std::unique_ptr<RepeatingTimer> heartbeat;
    std::thread connectThread, receiveThread, analyseThread, writeThread;
    {
        // The first caller to find the socket moves it out and does the work. A later or racing
        // caller finds it empty and returns at once, perhaps before the shutdown has finished. The
        // thread handles move out too, so the joins below run unlocked; workers may need this lock
        // on their way out.
        std::lock_guard<std::mutex> lock(m_connectionLock);
        // Marked even without a socket, so a connect still resolving its name stops there.
        m_closed = true;
        if (!clientSocket) {
            m_closeSignal.Signal();
            return;
        }
        socket = std::move(clientSocket);
        m_connected = false;
        receiveSorketDataThreadWork = false;
        analysePackListThreadWork = false;
        heartbeat = std::move(timer);
        connectThread = std::move(m_connectThread);
        receiveThread = std::move(receiveSorketDataThread);
        analyseThread = std::move(analysePackListThread);
        writeThread = std::move(m_writeThread);
    }
    // Comes after the work flags are cleared, so a receive worker woken here sees them and leaves
    // quietly instead of reporting an error.
    m_closeSignal.Signal();
    try {
        heartbeat.reset();
    } catch (const std::exception& error) {
        GameDebug::LogError(std::string("SocketClient heartbeat stop error: ") + error.what(), kTag);
    }
    socket->ShutdownBoth();
    {
        std::lock_guard<std::mutex> lock(lockanalysePackList);
        analysePackList.clear();
        m_receivedBytes = 0;
        // Cleared together with the queue under one lock, so no frame can slip in afterwards. This
        // and the notifications must precede the joins, or a worker asleep on a condition would
        // never return.
        m_queueOpen = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_sendLock);
        m_sendQueue.clear();
        m_sendBytes = 0;
        m_sendOpen = false;
    }
    m_sendWake.notify_all();
    m_analyseWake.notify_all();
    m_queueDrained.notify_all();
    try {
        // When Closed runs on one of these workers, Finish detaches that one and joins the others.
        Finish(connectThread);
        Finish(receiveThread);
        Finish(analyseThread);
        Finish(writeThread);
    } catch (const std::exception& error) {
        GameDebug::LogError(std::string("SocketClient worker stop error: ") + error.what(), kTag);
    }
    // The descriptor closes once the last thread using it lets go; none waits on it any more.
    socket.reset();
    GameDebug::Log("clientSocket Closed success->>>>>>" + sockName, kTag);
    // Comes last, once the other workers have ended, so none of them delivers a frame after it.
    // Nothing is reported if the listener was unregistered before this point.
    if (ISocketListener* listener = Listener()) listener->OnSocketDisConnect(*this);
}

}  // namespace hall
