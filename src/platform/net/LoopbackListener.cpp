/*
 * Builds the loopback listener through the network module, turning both page texts into complete
 * HTTP answers up front.
 */
#include "platform/net/LoopbackListener.h"

#include "platform/net/NetModule.h"
#include "platform/time/Clock.h"

LoopbackListener *LoopbackListener::make(const QString &connectedText, const QString &refusedText, QObject *parent)
{
    const NetModule::Entry *module = NetModule::entry();
    if (!module)
        return nullptr;
    LoopbackListener *listener =
        module->newLoopbackListener(&Clock::current, answer(connectedText), answer(refusedText));
    // Parented only when the module gave one; null goes back to the caller as is.
    if (listener)
        listener->setParent(parent);
    return listener;
}

QByteArray LoopbackListener::answer(const QString &text)
{
    // No Content-Length: with Connection: close the browser takes the page to be everything until
    // the connection ends.
    QByteArray out = "HTTP/1.1 200 OK\r\n"
                     "Content-Type: text/html; charset=utf-8\r\n"
                     "Connection: close\r\n"
                     "\r\n"
                     "<!doctype html><html lang=\"ja\"><meta charset=\"utf-8\"><body style=\"font-family:"
                     "-apple-system;text-align:center;padding:64px;color:#231f1b;background:#f3efe7\">";
    out += text.toUtf8();
    out += "</body></html>";
    return out;
}
