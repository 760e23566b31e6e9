#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameDebug.h"
#include "engine/Log.h"
#include "net/LoopbackPeer.h"
#include "net/RecordingListener.h"
#include "net/SocketClient.h"

namespace hall::test {

// Polls `condition` until it holds or kPatience passes, for state that has no event to wait on.
inline bool Eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return condition();
}

class SocketClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformLog::SetEchoToStderr(false);
        GameDebug::SetIsDebug(true);
    }

    void TearDown() override {
        // Every client is closed and released before the listener goes: a worker still on
        // its way out holds its client, and the listener with it.
        for (auto& client : m_clients) {
            client->Closed();
            std::weak_ptr<SocketClient> weak = client;
            client.reset();
            EXPECT_TRUE(Eventually([&] { return weak.expired(); })) << "a worker kept its client alive";
        }
        // Orders the workers' last use of the listener before its destruction.
        listener.Events();
        engine::PlatformLog::SetEchoToStderr(true);
    }

    // A client with the test listener; heartbeats stay out of the way unless a test asks.
    std::shared_ptr<SocketClient> MakeClient(const std::string& host, int port, bool isDomain = false,
                                             const std::string& name = "Hall", int heartInterval = 600000) {
        auto client = SocketClient::Create(ServerInfo{host, port, isDomain}, name);
        client->heartInterval = heartInterval;
        client->heatOutTime = 600000;
        client->Regiester(&listener);
        m_clients.push_back(client);
        return client;
    }

    // Connects to `peer` and waits until both sides see the connection.
    std::shared_ptr<SocketClient> ConnectTo(LoopbackPeer& peer, const std::string& name = "Hall",
                                            int heartInterval = 600000) {
        auto client = MakeClient(peer.Host(), peer.Port(), false, name, heartInterval);
        client->startConnect();
        EXPECT_TRUE(peer.Accept());
        EXPECT_TRUE(listener.WaitFor(RecordingListener::Kind::Connected));
        return client;
    }

    bool LogEventually(std::string_view fragment) {
        return Eventually([&] { return log.Contains(fragment); });
    }

    engine::LogCapture log;
    RecordingListener listener;

  private:
    std::vector<std::shared_ptr<SocketClient>> m_clients;
};

}  // namespace hall::test
