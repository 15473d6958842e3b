#pragma once

// Installs a scripted message service for the life of the guard: boxes are answered from its queues
// (see k7::ScriptedMessageService) and recorded; the previous service comes back at the end.
//
//     k7test::ScriptedMessages boxes;
//     boxes->answer(k7::MessageButton::Yes);
//     ... run the handler ...
//     EXPECT_EQ(boxes->texts(), QStringList{"Czy zapisać zmiany?"});

#include "platform/widgets/MessageService.h"

namespace k7test {

class ScriptedMessages
{
public:
    ScriptedMessages() : m_previous(k7::MessageService::install(&m_service)) {}
    ~ScriptedMessages() { k7::MessageService::install(m_previous); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    k7::ScriptedMessageService* operator->() { return &m_service; }
    k7::ScriptedMessageService& service() { return m_service; }

private:
    k7::ScriptedMessageService m_service;
    k7::MessageService* m_previous;
};

} // namespace k7test
