/*
 * Turns Qt's reachability and transport medium into the flag byte, and counts whatever Qt cannot
 * tell as online.
 */
#include "platform/NetworkState.h"

#include <QNetworkInformation>

uint8_t GetNetworkStatus()
{
    // Being static, the backend is loaded on the first call only.
    static const bool charge = QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* info = charge ? QNetworkInformation::instance() : nullptr;
    if (!info)
        return nsEnLigne;
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return nsHorsLigne;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi: return nsEnLigne | nsWifi;
    case QNetworkInformation::TransportMedium::Cellular: return nsEnLigne | nsMobile;
    default: return nsEnLigne;
    }
}
