#pragma once

// Installs a scripted message service for the life of the guard: boxes are answered from its queues
// (see k7::ScriptedMessageService) and recorded; the previous service comes back at the end.
//
//     k7test::ScriptedMessages boxes;
//     boxes->answer(k7::MessageButton::Yes);
//     ... run the handler ...
//     EXPECT_EQ(boxes->texts(), QStringList{"Czy zapisać zmiany?"});

#include "platform/widgets/MessageService.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace k7test {

// Boxes that run an event loop of their own while they are open, as a modal box does: what the program
// left to the event loop runs before the box is answered.
class ModalScriptedMessageService : public k7::ScriptedMessageService
{
public:
    k7::MessageButton message(const QString& caption, const QString& text, k7::MessageIcon icon,
                              k7::MessageButtons buttons, k7::MessageButton defaultButton) override
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        return ScriptedMessageService::message(caption, text, icon, buttons, defaultButton);
    }
};

class ScriptedMessages
{
public:
    enum class Boxes { Answered, Modal };
    explicit ScriptedMessages(Boxes boxes = Boxes::Answered)
        : m_service(boxes == Boxes::Modal ? std::make_unique<ModalScriptedMessageService>()
                                          : std::make_unique<k7::ScriptedMessageService>()),
          m_previous(k7::MessageService::install(m_service.get()))
    {
    }
    ~ScriptedMessages() { k7::MessageService::install(m_previous); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    k7::ScriptedMessageService* operator->() { return m_service.get(); }
    k7::ScriptedMessageService& service() { return *m_service; }

private:
    std::unique_ptr<k7::ScriptedMessageService> m_service;
    k7::MessageService* m_previous;
};

} // namespace k7test
