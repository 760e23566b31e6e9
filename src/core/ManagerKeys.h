/*
 * Holds the strings by which managers are registered and looked up and by which notifications are
 * told apart. The start-up command walks the order table and runs the step stored under each key,
 * so a manager outside that table is not added by it.
 */
#pragma once

namespace hall {

// Registry keys of the managers.
struct ManagerKeys {
    static constexpr const char* Lua = "LuaManager";
    static constexpr const char* Scene = "SceneManager";
    static constexpr const char* Panel = "PanelManager";
    static constexpr const char* Sound = "SoundManager";
    // The key's text differs from the component's type name, "TimerManager"; look the manager up
    // by this constant.
    static constexpr const char* Timer = "TimeManager";
    static constexpr const char* Resource = "ResourceManager";
    static constexpr const char* ObjectPool = "ObjectPoolManager";
    static constexpr const char* Game = "GameManager";
    static constexpr const char* Localization = "LocalizationManager";
    static constexpr const char* Thread = "ThreadManager";    // registered by no start-up step
    static constexpr const char* Network = "NetworkManager";  // reserved
    // The order in which the start-up command adds them.
    static constexpr const char* RegistrationOrder[] = {Lua,      Scene,      Panel, Sound,       Timer,
                                                        Resource, ObjectPool, Game,  Localization};
};

// Names are compared as text. The four update names are the ones the status view listens to.
struct NotificationNames {
    static constexpr const char* START_UP = "StartUp";
    static constexpr const char* DISPATCH_MESSAGE = "DispatchMessage";
    static constexpr const char* UPDATE_MESSAGE = "UpdateMessage";
    static constexpr const char* UPDATE_EXTRACT = "UpdateExtract";
    static constexpr const char* UPDATE_DOWNLOAD = "UpdateDownload";
    static constexpr const char* UPDATE_PROGRESS = "UpdateProgress";
};

}  // namespace hall
