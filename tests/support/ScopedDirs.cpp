/*
 * Replaces the XDG data, config and state variables with folders inside its own temporary folder
 * and restores the saved values afterwards. On both sides it resets the shared settings and the
 * standard preferences, so they are read again from the current folders.
 */
#include "support/ScopedDirs.h"

#include "core/AppSettings.h"
#include "platform/files/AppPaths.h"
#include "platform/files/Preferences.h"

ScopedDirs::ScopedDirs()
    : m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldState(qgetenv("XDG_STATE_HOME"))
{
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_STATE_HOME", (m_dir.path() + QStringLiteral("/state")).toUtf8());
    AppSettings::resetSharedInstance();
    Preferences::resetStandard();
    // The folders are read once, while these variables are current, so each object keeps its own
    // folders even after another one is made.
    m_dataDir = AppPaths::dataDir();
    m_configDir = AppPaths::configDir();
    m_stateDir = AppPaths::stateDir();
}

ScopedDirs::~ScopedDirs()
{
    AppSettings::resetSharedInstance();
    Preferences::resetStandard();
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_STATE_HOME", m_oldState);
}
