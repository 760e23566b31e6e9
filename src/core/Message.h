#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace hall {

// A notification's body is any value; its text is what logs and views show.
using MessageBody = std::any;

// The text of a body: strings as they are, numbers and booleans printed, nothing as "null".
std::optional<std::string> BodyText(const MessageBody& body);

class IMessage {
  public:
    virtual ~IMessage() = default;
    virtual const std::string& Name() const = 0;
    virtual const MessageBody& Body() const = 0;
    virtual void SetBody(MessageBody body) = 0;
    virtual const std::optional<std::string>& Type() const = 0;
    virtual void SetType(std::optional<std::string> type) = 0;
    virtual std::string ToString() const = 0;
};

class Message : public IMessage {
  public:
    explicit Message(std::string name) : m_name(std::move(name)) {}
    Message(std::string name, MessageBody body) : m_name(std::move(name)), m_body(std::move(body)) {}
    Message(std::string name, MessageBody body, std::optional<std::string> type)
        : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

    const std::string& Name() const override { return m_name; }
    const MessageBody& Body() const override { return m_body; }
    void SetBody(MessageBody body) override { m_body = std::move(body); }
    const std::optional<std::string>& Type() const override { return m_type; }
    void SetType(std::optional<std::string> type) override { m_type = std::move(type); }
    std::string ToString() const override;

  private:
    std::string m_name;
    std::optional<std::string> m_type;
    MessageBody m_body;
};

// A worker-side notification record: a name and a value.
struct NotiData {
    std::string evName;
    MessageBody evParam;
    NotiData(std::string name, MessageBody param) : evName(std::move(name)), evParam(std::move(param)) {}
};

}  // namespace hall
