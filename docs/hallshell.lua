---@meta
-- The shell's Lua API for editors (language-server annotations). Generated from the binding
-- by `hallshell --lua-api luals docs/hallshell.lua`; do not edit by hand.

---A 2D vector: Vector2.New(x, y) or Vector2(x, y); + - * and Magnitude().
---@class Vector2
---@field x number
---@field y number
---@overload fun(x?: number, y?: number): Vector2
Vector2 = {}

---@return Vector2
function Vector2.New(...) end

---A 3D vector: Vector3.New(x, y, z) or Vector3(x, y, z); + - * and Magnitude().
---@class Vector3
---@field x number
---@field y number
---@field z number
---@overload fun(x?: number, y?: number, z?: number): Vector3
Vector3 = {}

---@return Vector3
function Vector3.New(...) end

---A colour with components 0..1: Color.New(r, g, b[, a = 1]).
---@class Color
---@field r number
---@field g number
---@field b number
---@field a number
---@overload fun(r?: number, g?: number, b?: number, a?: number): Color
Color = {}

---@return Color
function Color.New(...) end

---A rectangle: Rect.New(x, y, width, height).
---@class Rect
---@field x number
---@field y number
---@field width number
---@field height number
---@overload fun(x?: number, y?: number, width?: number, height?: number): Rect
Rect = {}

---@return Rect
function Rect.New(...) end

---Plays one clip on its object.
---(src/audio; a component scripts can add)
---@class AudioSource : Component
---@field clip AudioClip The clip it plays (nil for none).
---@field loop boolean Whether playing starts over at the end.
---@field volume number Volume, 0..1.
---@field playOnAwake boolean Whether it starts playing when the object wakes.
---@field isPlaying boolean Whether it is playing now. (read-only)
---@field time number Playing position in seconds. (read-only)
AudioSource = {}

---Starts the clip from the beginning.
function AudioSource:Play() end

---Stops playing.
function AudioSource:Stop() end

---A player component of the sound manager for one sound.
---(src/audio)
---@class MusicPlayer : Component
---@field mgr SoundManager The sound manager it belongs to. (read-only)
---@field volume number The volume it was asked to play at (before the switches).
---@field Source AudioSource Its audio source. (read-only)
---@field Loop boolean Whether the sound loops.
---@field IsPlaying boolean Whether the sound is playing. (read-only)
MusicPlayer = {}

---Applies a new volume to the player.
---@param arg1 number
function MusicPlayer:OnVolumeChange(arg1) end

---Stops the player as the stop notification does.
function MusicPlayer:OnStop() end

---Unsubscribes and destroys the player and its audio source.
function MusicPlayer:Clear() end

---Unsubscribes, lets go of the clip and destroys the player (the source stays).
function MusicPlayer:Dispose() end

---A player component of the sound manager for one sound.
---(src/audio)
---@class SFXPlayer : Component
---@field mgr SoundManager The sound manager it belongs to. (read-only)
---@field volume number The volume it was asked to play at (before the switches).
---@field Source AudioSource Its audio source. (read-only)
---@field Loop boolean Whether the sound loops.
---@field IsPlaying boolean Whether the sound is playing. (read-only)
SFXPlayer = {}

---Applies a new volume to the player.
---@param arg1 number
function SFXPlayer:OnVolumeChange(arg1) end

---Stops the player as the stop notification does.
function SFXPlayer:OnStop() end

---Unsubscribes, lets go of the clip and destroys the player and its source.
function SFXPlayer:Dispose() end

---A notification of the sound manager; scripts subscribe functions to it.
---(src/audio)
---@class SoundAction
---@field Count integer Number of subscribed functions, the shell's own included. (read-only)
SoundAction = {}

---Subscribes a function (called with the notification's arguments).
---@param arg1 function
function SoundAction:Add(arg1) end

---Unsubscribes a function and lets go of it; false when it was not subscribed.
---@param arg1 function
---@return boolean
function SoundAction:Remove(arg1) end

---Music and sound effects, each named by the bundle that holds its clip (LuaHelper.GetSoundManager()).
---(src/audio)
---@class SoundManager : Component
---@field isOffMusic boolean Whether the music is switched off.
---@field isOffSFX boolean Whether the sound effects are switched off.
---@field OnMusicVolumeChange VolumeAction Called with the new volume when the music volume changes. (read-only)
---@field OnSoundVolumeChange VolumeAction Called with the new volume when the effects' volume changes. (read-only)
---@field OnStopMusic SoundAction Called when the music is stopped. (read-only)
---@field OnStopSound SoundAction Called when the sound effects are stopped. (read-only)
SoundManager = {}

---PlayMusic(name, volume, loop): plays the music of bundle `name`, resuming its player when it has one.
---@param arg1 string
---@param arg2 number
---@param arg3 boolean
function SoundManager:PlayMusic(arg1, arg2, arg3) end

---PlaySFX(name, volume, loop, maxPlayingCount): plays a sound effect, at most maxPlayingCount at once of that name.
---@param arg1 string
---@param arg2 number
---@param arg3 boolean
---@param arg4 integer
function SoundManager:PlaySFX(arg1, arg2, arg3, arg4) end

---Switches the music off (true) or on (false).
---@param arg1 boolean
function SoundManager:MusicOff(arg1) end

---Switches the sound effects off (true) or on (false).
---@param arg1 boolean
function SoundManager:SFXOff(arg1) end

---Sets the music volume of every music player, 0..1.
---@param arg1 number
function SoundManager:ChangeMusicVolume(arg1) end

---Sets the volume of every sound effect player, 0..1.
---@param arg1 number
function SoundManager:ChangeSFXVolume(arg1) end

---Stops the effects, then the music; the players stay registered.
function SoundManager:Stop() end

---Destroys the players of every sound whose name starts with the prefix.
---@param arg1 string
function SoundManager:RemoveWithPrefix(arg1) end

---Destroys the players whose clip was unloaded.
function SoundManager:RemoveNullSound() end

---A notification of the sound manager; scripts subscribe functions to it.
---(src/audio)
---@class VolumeAction
---@field Count integer Number of subscribed functions, the shell's own included. (read-only)
VolumeAction = {}

---Subscribes a function (called with the notification's arguments).
---@param arg1 function
function VolumeAction:Add(arg1) end

---Unsubscribes a function and lets go of it; false when it was not subscribed.
---@param arg1 function
---@return boolean
function VolumeAction:Remove(arg1) end

---The shell's configuration and version-list state, shared with the shell.
---(src/core)
---@class Const
---@field DebugMode boolean Development mode: scripts from the source tree, no update.
---@field isBranchDebug boolean Branch-debug flag for the scripts' own use.
---@field ExampleMode boolean Whether this is an example build. (read-only) = false
---@field isCheck boolean Whether the version check is skipped after the first-run unpack.
---@field version string The content version the update flow settled on.
---@field rootVer string The platform (app) version.
---@field LuaByteMode boolean Whether scripts ship scrambled. (read-only) = true
---@field LuaBundleMode boolean Whether scripts load from bundles (off in this build). (read-only) = false
---@field TimerInterval integer The timer manager's default interval in seconds. (read-only) = 1
---@field GameFrameRate integer Frames a second the game manager asks for. (read-only) = 30
---@field PreAppName string The previous application name. (read-only) = "Tidewater2"
---@field AppName string The application name. (read-only) = "Tidewater3"
---@field LuaTempDir string Folder of the scripts below the data directory. (read-only) = "Lua/"
---@field AppPrefix string Prefix of the application's keys and files. (read-only) = "Tidewater3_"
---@field DepExtName string Extension of bundle dependency files. (read-only) = ".dep"
---@field AssetBundleDir string Folder of the bundles, with the slash. (read-only) = "res/"
---@field AssetDir string Folder of the bundles. (read-only) = "res"
---@field WebUrl string URL of the update service, ending in "?".
---@field masterAddress string The master content host used when the content network fails.
---@field UserId string The logged-in user's id, as text.
---@field SocketPort integer Port of the hall server.
---@field SocketAddress string Address of the hall server.
---@field DesignSize Vector2 The UI's design resolution.
---@field MainAssetPackage string Name of the main version list.
---@field AppID integer The application id sent to the servers.
---@field DefaultLanguage string Language used when none is chosen.
---@field frameworkVer integer Version of the script framework.
---@field flists string[] Names of the version lists in use (nil before the update flow sets them).
---@field flistFiles string[] File names of the version lists in use.
---@field isChildGame boolean Whether a child game is running.
---@field FrameworkRoot string The development scripts' root folder below the engine data folder. (read-only)
Const = {}

---A fresh table of version-list name to version number.
---@param ... any
---@return any ...
function Const.GetVerDic(...) end

---SetVersion(list, version): records a version list's version.
---@param arg1 string
---@param arg2 integer
function Const.SetVersion(arg1, arg2) end

---Rescans the data directory for child version lists (*flist.txt) into flistFiles and the stored child lists.
function Const.InitFlistFile() end

---The child games' version lists as stored in the settings (sets isChildGame), or nil.
---@return string[]
function Const.GetChildFlists() end

---Appends a child game's version list to flists and stores the list in the settings.
---@param arg1 string
function Const.SetChildFlist(arg1) end

---Forgets the child games' version lists.
function Const.ClearChildFlists() end

---Whether a version list of that name is known.
---@param arg1 string
---@return boolean
function Const.isHasFlist(arg1) end

---The content version "login.main.child..." from the version lists; also sets version and stores it.
---@return string
function Const.UpdateVesion() end

---The shell's logger for scripts: lines with a level and a filter tag.
---(src/core)
---@class GameDebug : Component
---@field Filter string The only tag written (nil: every tag).
---@field IsDebug boolean Whether the shell's and the scripts' log lines are written at all.
---@field IsLog boolean Whether info lines are written.
---@field IsLogWarning boolean Whether warnings are written.
---@field IsLogError boolean Whether errors are written.
GameDebug = {}

---Log(message[, tag = "Normal"]): writes an info line when logging is on and the tag passes the filter.
---@param arg1 any
---@param arg2? string
function GameDebug.Log(arg1, arg2) end

---LogWarning(message[, tag]): writes a warning line.
---@param arg1 any
---@param arg2? string
function GameDebug.LogWarning(arg1, arg2) end

---LogError(message[, tag]): writes an error line.
---@param arg1 any
---@param arg2? string
function GameDebug.LogError(arg1, arg2) end

---One target of the timer manager: TimerInfo(className, target).
---(src/core)
---@class TimerInfo
---@field tick integer Ticks counted for the entry.
---@field stop boolean Whether the entry is paused.
---@field delete boolean Whether the entry is to be removed at the next run.
---@field className string The name the entry was made with.
---@field target Object The object whose TimerUpdate is called (nil once destroyed).
---@overload fun(arg1: string, arg2: Object): TimerInfo
TimerInfo = {}

---TimerInfo(className, target): a timer entry for the object `target`.
---@param arg1 string
---@param arg2 Object
---@return TimerInfo
function TimerInfo.New(arg1, arg2) end

---Calls TimerUpdate on registered targets every Interval seconds.
---(src/core)
---@class TimerManager : Component
---@field Interval number Seconds between runs.
TimerManager = {}

---StartTimer(seconds): starts the repeating run at that interval.
---@param arg1 number
function TimerManager:StartTimer(arg1) end

---Stops the repeating run.
function TimerManager:StopTimer() end

---Registers a TimerInfo entry.
---@param arg1 TimerInfo
function TimerManager:AddTimerEvent(arg1) end

---Marks an entry for removal.
---@param arg1 TimerInfo
function TimerManager:RemoveTimerEvent(arg1) end

---Pauses an entry.
---@param arg1 TimerInfo
function TimerManager:StopTimerEvent(arg1) end

---Resumes a paused entry.
---@param arg1 TimerInfo
function TimerManager:ResumeTimerEvent(arg1) end

---Paths, hashes, conversions and scene helpers.
---(src/core)
---@class Util
---@field xorlist integer[] The five script-scrambling keys (a table of 5 integers).
---@field exchanges integer[] The four script-scrambling swap positions (a table of 4 integers).
---@field DataPath string The writable data directory, ending in "/". (read-only)
---@field NetAvailable boolean Whether the internet is reachable. (read-only)
---@field IsWifi boolean Whether the network is a local-area one (on the desktop: whenever it is reachable). (read-only)
Util = {}

---The read-only package content folder, ending in "/".
---@return string
function Util.AppContentPath() end

---A file:// URL of the folder bundles are read from.
---@return string
function Util.GetRelativePath() end

---The platform's name for content paths.
---@return string
function Util.GetPlatformName() end

---The text of a file (a Lua error when it cannot be read).
---@param arg1 string
---@return string
function Util.GetFileText(arg1) end

---The MD5 of a text, as lower-case hex.
---@param arg1 string
---@return string
function Util.md5(arg1) end

---The MD5 of a file, as lower-case hex (a Lua error on failure).
---@param arg1 string
---@return string
function Util.md5file(arg1) end

---A byte count as text with a unit (B, KB, MB, GB).
---@param arg1 number
---@return string
function Util.ByteConvert(arg1) end

---The current time in milliseconds since 1970.
---@return integer
function Util.GetTime() end

---The part of a text after its last "_" (all of it without one).
---@param arg1 string
---@return string
function Util.Uid(arg1) end

---A number or numeric text rounded (ties to even) to a 32-bit integer.
---@param arg1 number
---@return integer
---@overload fun(arg1: string): integer
function Util.Int(arg1) end

---A number or numeric text as a 64-bit integer.
---@param arg1 number
---@return integer
---@overload fun(arg1: string): integer
function Util.Long(arg1) end

---A number or numeric text as a single-precision number.
---@param arg1 number
---@return number
---@overload fun(arg1: string): number
function Util.Float(arg1) end

---Random(min, max): an integer from [min, max) for whole numbers, else a number from [min, max].
---@param arg1 number
---@param arg2 number
---@return number
function Util.Random(arg1, arg2) end

---Always 0 in this build.
---@return integer
function Util.CheckRuntimeFile() end

---Child(objectOrTransform, path): the descendant object at the slash-separated path, or nil.
---@param arg1 GameObject
---@param arg2 string
---@return GameObject
---@overload fun(arg1: Transform, arg2: string): GameObject
function Util.Child(arg1, arg2) end

---Peer(objectOrTransform, path): the object at the path below the parent, or nil.
---@param arg1 GameObject
---@param arg2 string
---@return GameObject
---@overload fun(arg1: Transform, arg2: string): GameObject
function Util.Peer(arg1, arg2) end

---Destroys every child of the transform.
---@param arg1 Transform
function Util.ClearChild(arg1) end

---Vibrates the device (nothing on the desktop).
function Util.Vibrate() end

---The first camera whose object carries the tag, or nil.
---@param arg1 string
---@return Camera
function Util.GetCameraByTag(arg1) end

---MergeObjects(a, b): the elements of a then b in a new table; a non-table is one element, nil gives the other.
---@param ... any
---@return any ...
function Util.MergeObjects(...) end

---Rebinds the shaders of a material, or of every renderer below an object; how many materials found one.
---@param arg1 GameObject
---@return integer
---@overload fun(arg1: Material): integer
function Util.ResetShader(arg1) end

---CallMethod(module, func, ...): module.func(...) when the Lua host is ready; its results.
---@param arg1 string
---@param arg2 string
---@param ... any
---@return any[]
function Util.CallMethod(arg1, arg2, ...) end

---Frees unused assets, then collects the Lua heap.
function Util.ClearMemory() end

---Writes an info line.
---@param arg1 string
function Util.Log(arg1) end

---Writes a warning line.
---@param arg1 string
function Util.LogWarning(arg1) end

---Writes an error line.
---@param arg1 string
function Util.LogError(arg1) end

---The in-game console of log lines, drawn in the game manager's GUI passes.
---(src/diagnostics)
---@class QConsole
---@field scrollToBottom boolean Whether the view follows the newest line.
---@field collapse boolean Whether repeated lines are shown once with a count.
---@field windowRect Rect The console window's rectangle on the screen.
---@overload fun(): QConsole
QConsole = {}

---QConsole(): makes a console.
---@return QConsole
function QConsole.New() end

---Forgets every line shown.
function QConsole:Clear() end

---The running application.
---(src/lua)
---@class Application
---@field persistentDataPath string The writable data directory. (read-only)
---@field streamingAssetsPath string The read-only package content folder. (read-only)
---@field version string The application's version. (read-only)
---@field targetFrameRate integer Frames a second the frame loop aims at. (read-only)
Application = {}

---Quit([exitCode]): ends the run at the end of this frame; the process returns exitCode.
---@param arg1? integer
function Application.Quit(arg1) end

---A camera of the scene.
---(src/lua; a component scripts can add)
---@class Camera : Component
---@field orthographicSize number Half the height of the view in world units.
Camera = {}

---A screen point in world coordinates.
---@param arg1 Vector3
---@return Vector3
function Camera:ScreenToWorldPoint(arg1) end

---An axis-aligned box volume; as a trigger it reports enter, stay and exit at fixed steps.
---(src/lua; a component scripts can add)
---@class Collider : Component
---@field isTrigger boolean Whether it reports contacts to its object's trigger listeners.
---@field center Vector3 Centre of the box relative to the object.
---@field size Vector3 Size of the box.
Collider = {}

---Base of the components an object carries.
---(src/lua)
---@class Component : Object
---@field gameObject GameObject The object it is on. (read-only)
---@field transform Transform The object's transform. (read-only)
---@field name string The object's name.
---@field enabled boolean Whether it takes part in the frame's calls.
---@field isActiveAndEnabled boolean Whether it is enabled and its object active in the hierarchy. (read-only)
Component = {}

---A scene object: a transform and components.
---(src/lua)
---@class GameObject : Object
---@field transform Transform Its transform. (read-only)
---@field tag string Its tag.
---@field layer integer Its layer number.
---@field activeSelf boolean Whether it is set active itself. (read-only)
---@field activeInHierarchy boolean Whether it and all its parents are active. (read-only)
---@overload fun(arg1?: string): GameObject
GameObject = {}

---GameObject([name = "New Game Object"]): a new active object in the active scene.
---@param arg1? string
---@return GameObject
function GameObject.New(arg1) end

---The active object of that name, or nil.
---@param arg1 string
---@return GameObject
function GameObject.Find(arg1) end

---An active object carrying the tag, or nil.
---@param arg1 string
---@return GameObject
function GameObject.FindWithTag(arg1) end

---Every active object carrying the tag.
---@param arg1 string
---@return GameObject[]
function GameObject.FindGameObjectsWithTag(arg1) end

---Shows or hides the object (and what lies below it).
---@param arg1 boolean
function GameObject:SetActive(arg1) end

---Whether it carries the tag.
---@param arg1 string
---@return boolean
function GameObject:CompareTag(arg1) end

---GetComponent(typeName): its first live component of that class (or a derived one), or nil.
---@param arg1 string
---@return Component
function GameObject:GetComponent(arg1) end

---AddComponent(Class or typeName): adds a new component of a type scripts can add (see the list above) and returns it.
---@param arg1 string
---@return Component
---@overload fun(self: GameObject, arg1: table): Component
function GameObject:AddComponent(arg1) end

---Base of every engine object; a handle that errs once the object is destroyed.
---(src/lua)
---@class Object
---@field name string The object's name.
Object = {}

---The object's id, unique among live objects.
---@return number
function Object:GetInstanceID() end

---Destroy(obj[, delay = 0]): destroys the object (or component) at the end of the frame or after delay seconds.
---@param arg1 Object
---@param arg2? number
function Object.Destroy(arg1, arg2) end

---Destroys the object now.
---@param arg1 Object
function Object.DestroyImmediate(arg1) end

---Keeps the object when other scenes load.
---@param arg1 GameObject
function Object.DontDestroyOnLoad(arg1) end

---Instantiate(original[, parent]): a copy of an object template or scene object, below parent; nil for other objects.
---@param arg1 Object
---@param arg2? Transform
---@return GameObject
function Object.Instantiate(arg1, arg2) end

---Persistent settings by key (the settings file).
---(src/lua)
---@class PlayerPrefs
PlayerPrefs = {}

---GetString(key[, default = ""]): the stored text.
---@param arg1 string
---@param arg2? string
---@return string
function PlayerPrefs.GetString(arg1, arg2) end

---Stores a text under the key.
---@param arg1 string
---@param arg2 string
function PlayerPrefs.SetString(arg1, arg2) end

---GetInt(key[, default = 0]): the stored integer.
---@param arg1 string
---@param arg2? integer
---@return integer
function PlayerPrefs.GetInt(arg1, arg2) end

---Stores an integer under the key.
---@param arg1 string
---@param arg2 integer
function PlayerPrefs.SetInt(arg1, arg2) end

---Whether something is stored under the key.
---@param arg1 string
---@return boolean
function PlayerPrefs.HasKey(arg1) end

---Removes the key.
---@param arg1 string
function PlayerPrefs.DeleteKey(arg1) end

---Position, rotation, scale and place in the hierarchy.
---(src/lua)
---@class Transform : Component
---@field parent Transform The parent transform (nil at the root); setting it keeps the world position.
---@field childCount integer Number of children. (read-only)
---@field root Transform The topmost transform above it. (read-only)
---@field localPosition Vector3 Position relative to the parent.
---@field localScale Vector3 Scale relative to the parent.
---@field localEulerAngles Vector3 Rotation relative to the parent, in degrees.
---@field position Vector3 Position in the world.
Transform = {}

---SetParent(parent[, worldPositionStays = true]): moves it below another transform (nil: the root).
---@param arg1 Transform
---@param arg2? boolean
function Transform:SetParent(arg1, arg2) end

---The child transform at a 0-based index.
---@param arg1 integer
---@return Transform
function Transform:GetChild(arg1) end

---The descendant at the slash-separated path of names, or nil.
---@param arg1 string
---@return Transform
function Transform:Find(arg1) end

---Its 0-based place among its parent's children.
---@return integer
function Transform:GetSiblingIndex() end

---Moves it to a 0-based place among its siblings.
---@param arg1 integer
function Transform:SetSiblingIndex(arg1) end

---Moves it first among its siblings.
function Transform:SetAsFirstSibling() end

---Moves it last among its siblings.
function Transform:SetAsLastSibling() end

---Whether it is the given transform or lies below it.
---@param arg1 Transform
---@return boolean
function Transform:IsChildOf(arg1) end

---A multicast callback without arguments (the game manager's slots); Lua functions are called in the order added.
---(src/luacomponents)
---@class GUICallback
---@field Count integer Number of entries. (read-only)
---@overload fun(arg1: function): GUICallback
---@overload fun(): GUICallback
GUICallback = {}

---Callback([function]): a callback, empty or holding one function.
---@param arg1 function
---@return GUICallback
---@overload fun(): GUICallback
function GUICallback.New(arg1) end

---Adds a function.
---@param arg1 function
function GUICallback:Add(arg1) end

---Removes the last entry holding that function.
---@param arg1 function
function GUICallback:Remove(arg1) end

---Calls every entry in order.
function GUICallback:Invoke() end

---Carries the start-up, starts the scripts and restarts the shell (LuaHelper.GetGameManager()).
---(src/luacomponents)
---@class GameManager : Component
---@field initialize boolean Set once the scripts' initialisation has run; a restart keeps it.
---@field onUpdate UpdateCallback The slot called every frame (onUpdate) or GUI pass (onGUI): assign a callback, a function (wrapped in a new callback) or nil.
---@field onGUI GUICallback The slot called every frame (onUpdate) or GUI pass (onGUI): assign a callback, a function (wrapped in a new callback) or nil.
GameManager = {}

---Starts the scripts in development mode, else the first-run unpack.
function GameManager:CheckResources() end

---After the unpack: reads the version lists, starts Lua, then the version check or the initialisation.
function GameManager:OnResourcesReady() end

---Clears and reinitialises the resources, then runs declare, init.InitEnv, init.Init and opens the login scene.
function GameManager:ReloadAndInitialize() end

---After the update: ReloadAndInitialize.
function GameManager:OnUpdateFinished() end

---OnInstallChildGame(filelist): installs a child game from its version list (the hub's Install_ messages report it).
---@param arg1 string
function GameManager:OnInstallChildGame(arg1) end

---Calls init.InitEnv(engineVersion, false, false, true, false).
function GameManager:InitGameEnv() end

---Restarts the shell at the end of this frame: new managers, a new VM, scene 0.
function GameManager:OnResetStart() end

---Binds an object to a Lua module: New makes its instance table; Awake, OnEnable, Start, OnDisable, OnDestroy are called with it.
---(src/luacomponents; a component scripts can add)
---@class LuaBehaviour : Component
---@field luaScript string The script path, for example "view/LoginPanel"; the module is the part after the last "/".
LuaBehaviour = {}

---The object's instance table (nil before it is made).
---@return table
function LuaBehaviour:GetLua() end

---AddClick(obj, func[, args]): EventUtil.AddClick with the instance table before args; let go with the object.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddClick(arg1, arg2, arg3) end

---AddToggleChanage(obj, func[, args]): a toggle's change, with the instance table first.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddToggleChanage(arg1, arg2, arg3) end

---AddSliderChanage(obj, func[, args]): a slider's change, with the instance table first.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddSliderChanage(arg1, arg2, arg3) end

---AddInputFieldChanage(obj, func[, args]): an input field's edit, with the instance table first.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddInputFieldChanage(arg1, arg2, arg3) end

---AddInputFieldEndEdit(obj, func[, args]): an input field's end of edit, with the instance table first.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddInputFieldEndEdit(arg1, arg2, arg3) end

---AddScrollbarChange(obj, func[, args]): a scrollbar's change, with the instance table first.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddScrollbarChange(arg1, arg2, arg3) end

---AddScrollRectChange(obj, func[, args]): a scroll view's move, with the instance table first.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddScrollRectChange(arg1, arg2, arg3) end

---AddDropdownChange(obj, func[, args]): a dropdown's choice, with the instance table first.
---@param arg1 GameObject
---@param arg2 function
---@param arg3? any[]
function LuaBehaviour:AddDropdownChange(arg1, arg2, arg3) end

---Small relays and the accessors of the shell's managers.
---(src/luacomponents)
---@class LuaHelper
LuaHelper = {}

---OnCallLuaFunc(bytes, func): calls func(bytes), then logs their count.
---@param arg1 string
---@param arg2 function
function LuaHelper.OnCallLuaFunc(arg1, arg2) end

---OnJsonCallFunc(text, func): logs the text and its character count, then calls func(text).
---@param arg1 string
---@param arg2 function
function LuaHelper.OnJsonCallFunc(arg1, arg2) end

---GetType(name): the class table registered under that name, or nil.
---@param ... any
---@return any ...
function LuaHelper.GetType(...) end

---The game manager, or nil when there is none.
---@return GameManager
function LuaHelper.GetGameManager() end

---The scene manager, or nil.
---@return SceneManager
function LuaHelper.GetSceneManager() end

---The panel manager, or nil.
---@return PanelManager
function LuaHelper.GetPanelManager() end

---The resource manager, or nil.
---@return ResourceManager
function LuaHelper.GetResManager() end

---The sound manager, or nil.
---@return SoundManager
function LuaHelper.GetSoundManager() end

---The localization manager, or nil.
---@return LocalizationManager
function LuaHelper.GetLocalizationManager() end

---Makes UI panels from bundles under the scene's canvas and keeps them by name (LuaHelper.GetPanelManager()).
---(src/luacomponents)
---@class PanelManager : Component
---@field panelPool table<string, GameObject> The pooled panels by name (a fresh table; assigning replaces the pool).
PanelManager = {}

---CreatePanel(name, isGlobal, func, ...): shows the pooled panel or makes it from bundle `name`, then calls func(..., panel, instance).
---@param arg1 string
---@param arg2 boolean
---@param arg3 function
---@param ... any
function PanelManager:CreatePanel(arg1, arg2, arg3, ...) end

---Hides the panel of that name; it stays in the pool.
---@param arg1 GameObject
function PanelManager:ClosePanel(arg1) end

---Destroys every pooled panel and empties the pool.
function PanelManager:ClearPanel() end

---Switches to scenes packed in bundles (LuaHelper.GetSceneManager()).
---(src/luacomponents)
---@class SceneManager : Component
SceneManager = {}

---CreateScene(name, mode, func, ...): loads bundle `name` and its first scene (mode 0 replaces, 1 adds), then calls func(..., scenePath).
---@param arg1 string
---@param arg2 integer
---@param arg3 function
---@param ... any
function SceneManager:CreateScene(arg1, arg2, arg3, ...) end

---The bundle name of the scene opened last.
---@return string
function SceneManager:CurSceneName() end

---A multicast callback without arguments (the game manager's slots); Lua functions are called in the order added.
---(src/luacomponents)
---@class UpdateCallback
---@field Count integer Number of entries. (read-only)
---@overload fun(arg1: function): UpdateCallback
---@overload fun(): UpdateCallback
UpdateCallback = {}

---Callback([function]): a callback, empty or holding one function.
---@param arg1 function
---@return UpdateCallback
---@overload fun(): UpdateCallback
function UpdateCallback.New(arg1) end

---Adds a function.
---@param arg1 function
function UpdateCallback:Add(arg1) end

---Removes the last entry holding that function.
---@param arg1 function
function UpdateCallback:Remove(arg1) end

---Calls every entry in order.
function UpdateCallback:Invoke() end

---The message hub: scripts and the shell publish named messages to every listener.
---(src/luahost)
---@class CSFrameMessager : Component
---@field CONTAINERNAME string Name of the hub's scene object. (read-only) = "GamePageStackManager"
---@field Obj GameObject The hub's scene object, made when none exists. (read-only)
---@field Instance CSFrameMessager The hub component, added when missing. (read-only)
---@field obj GameObject The cached hub object, or nil before first use. (read-only)
---@field instance CSFrameMessager The cached hub component, or nil before first use. (read-only)
---@field messageDic table<string, MessageNotifier> The notifiers by message name. (read-only)
CSFrameMessager = {}

---RegisterLuaMessageListener(message, funcNameOrFunc, ...): listens to a message; the extra arguments come first in each call.
---@param arg1 string
---@param arg2 string
---@param ... any
---@overload fun(arg1: string, arg2: function, ...: any)
function CSFrameMessager.RegisterLuaMessageListener(arg1, arg2, ...) end

---RemoveLuaMessageListener(message, funcNameOrFunc): stops listening (from the next Notify).
---@param arg1 string
---@param arg2 string
---@overload fun(arg1: string, arg2: function)
function CSFrameMessager.RemoveLuaMessageListener(arg1, arg2) end

---Notify(message, ...): calls the message's listeners with their arguments, then these.
---@param arg1 string
---@param ... any
function CSFrameMessager.Notify(arg1, ...) end

---Forgets every message and listener.
function CSFrameMessager.Clear() end

---Forwards its object's trigger contacts to Lua while TriggerController is on.
---(src/luahost; a component scripts can add)
---@class ColliderTriggerEventLuaCallBack : Component
---@field TriggerEnterCallback function Called with (this object, the other collider, TriggerController) when a contact starts.
---@field TriggerExitCallback function Called with (this object, the other collider, TriggerController) when a contact ends.
---@field TriggerStayCallback function Called with (this object, the other collider, TriggerController) at each fixed step of a contact.
---@field TriggerController boolean Whether contacts are forwarded.
ColliderTriggerEventLuaCallBack = {}

---Calls Lua functions after a delay or at the end of frames, each cancellable by its id.
---(src/luahost; a component scripts can add)
---@class DelayedCallComponent : Component
---@field lastCallId integer The id of the call pushed last (ids are unique across components).
---@field activeCount integer Number of calls pending.
DelayedCallComponent = {}

---Push...InDelay(func, loop, seconds, ...): calls func(...) every `seconds`, loop times (0: until removed); the id, 0 without a function.
---@param arg1 function
---@param arg2 integer
---@param arg3 number
---@param ... any
---@return integer
function DelayedCallComponent:PushLuaFunctionCallRunInDelay(arg1, arg2, arg3, ...) end

---Push...InFrame(func, loop, ...): calls func(...) at the end of each frame from this one, loop times (0: until removed); the id.
---@param arg1 function
---@param arg2 integer
---@param ... any
---@return integer
function DelayedCallComponent:PushLuaFunctionCallRunInFrame(arg1, arg2, ...) end

---Cancels the call with that id; false when there is none.
---@param arg1 integer
---@return boolean
function DelayedCallComponent:RemoveCall(arg1) end

---Cancels the oldest pending call.
function DelayedCallComponent:PopLuaFunctionCallRunInDelay() end

---Cancels every pending call.
function DelayedCallComponent:PopAllLuaFunctionRunInDelay() end

---Owns the VM: starts the scripts and carries the shell's calls into Lua.
---(src/luahost)
---@class LuaManager : Component
LuaManager = {}

---Starts the scripts: search path, bootstrap script, "Main" and its Main(), the frame looper.
function LuaManager:InitStart() end

---Runs a script by name through the loader; its results (a Lua error when missing or failing).
---@param arg1 string
---@return any ...
function LuaManager:DoFile(arg1) end

---CallFunction(name, ...): calls the function at the dotted name; its results, nothing when it does not exist.
---@param arg1 string
---@param ... any
---@return any[]
function LuaManager:CallFunction(arg1, ...) end

---CallFunctionByPB(name, bytes): calls the function with a protocol description's bytes.
---@param arg1 string
---@param arg2 string
function LuaManager:CallFunctionByPB(arg1, arg2) end

---CallFunctionByReceive(name, connection, cmdid, payload): calls the function as a server packet does.
---@param arg1 string
---@param arg2 integer
---@param arg3 integer
---@param arg4 string
function LuaManager:CallFunctionByReceive(arg1, arg2, arg3, arg4) end

---Runs a full garbage collection.
function LuaManager:LuaGC() end

---Stops the looper and disposes of the VM (after the current call when called from Lua).
function LuaManager:Close() end

---An ordered list of referenced objects.
---(src/luahost; a component scripts can add)
---@class LuaRefList : Component
---@field reflist LuaRefValue[] The entries (a fresh table of LuaRefValue; assigning replaces them).
LuaRefList = {}

---The objects in list order (a destroyed one is nil).
---@return Object[]
function LuaRefList:ToArray() end

---SetValue(t): stores the objects in t at the keys 1..n.
---@param arg1 table
function LuaRefList:SetValue(arg1) end

---Hands referenced objects to the script instance of its object.
---(src/luahost; a component scripts can add)
---@class LuaRefProperty : Component
---@field luaValues LuaRefValue[] The entries (a fresh table of LuaRefValue; assigning replaces them).
LuaRefProperty = {}

---SetValue(t): stores each object in t under its key (a LuaRefList as a table of its objects).
---@param arg1 table
function LuaRefProperty:SetValue(arg1) end

---One object a template hands to its script: a key and the object.
---(src/luahost)
---@class LuaRefValue
---@field key string The key the object is stored under.
---@field obj Object The object (nil once destroyed).
---@overload fun(): LuaRefValue
LuaRefValue = {}

---LuaRefValue(): an empty entry.
---@return LuaRefValue
function LuaRefValue.New() end

---The listeners of one message name: by function name and by function, each with its registration arguments.
---(src/luahost)
---@class MessageNotifier
---@overload fun(): MessageNotifier
MessageNotifier = {}

---MessageNotifier(): an empty list.
---@return MessageNotifier
function MessageNotifier.New() end

---Add(funcName, func, ...): adds a listener by dotted function name or by function, with arguments put before the call's.
---@param arg1? string
---@param arg2 function
---@param ... any
function MessageNotifier:Add(arg1, arg2, ...) end

---Remove(funcName, func): removes the listener of that name and of that function.
---@param arg1? string
---@param arg2 function
function MessageNotifier:Remove(arg1, arg2) end

---Removes every listener.
function MessageNotifier:ClearAll() end

---Call(...): calls the name listeners, then the function listeners, each with its arguments then these.
---@param ... any
function MessageNotifier:Call(...) end

---A small key/value store on an object for scripts; let go with the object.
---(src/luahost; a component scripts can add)
---@class ObjectData : Component
---@field datas table<string, any> The stored values by key (a fresh table). (read-only)
ObjectData = {}

---The value stored under the key, or nil.
---@param arg1 string
---@return any
function ObjectData:Get(arg1) end

---Stores a value under the key.
---@param arg1 string
---@param arg2 any
function ObjectData:Set(arg1, arg2) end

---Owns the hall and room connections and routes their events (GameCenter.GetInstance()).
---(src/net)
---@class GameCenter
GameCenter = {}

---The process-wide connection owner.
---@return GameCenter
function GameCenter.GetInstance() end

---connectHallServer(host, port, isDomain, heartTime, outTime): opens the hall connection (ignored while one is up).
---@param arg1 string
---@param arg2 integer
---@param arg3 boolean
---@param arg4 integer
---@param arg5 integer
function GameCenter:connectHallServer(arg1, arg2, arg3, arg4, arg5) end

---connectRoomServer(ip, port, heartTime, outTime): opens the room connection to an address literal.
---@param arg1 string
---@param arg2 integer
---@param arg3 integer
---@param arg4 integer
function GameCenter:connectRoomServer(arg1, arg2, arg3, arg4) end

---ConnectRoomServer(host, port, isDomain, heartTime, outTime): opens the room connection.
---@param arg1 string
---@param arg2 integer
---@param arg3 boolean
---@param arg4 integer
---@param arg5 integer
function GameCenter:ConnectRoomServer(arg1, arg2, arg3, arg4, arg5) end

---Closes the hall connection.
function GameCenter:CloseHallConnect() end

---Closes the room connection.
function GameCenter:ClosecRoomConnect() end

---sendMessageToHall(cmdId, payload, length): sends a frame while the hall connection is not down (the main/sub form sends nothing).
---@param arg1 integer
---@param arg2 string
---@param arg3 integer
---@overload fun(self: GameCenter, arg1: integer, arg2: integer, arg3: string)
function GameCenter:sendMessageToHall(arg1, arg2, arg3) end

---sendMessageToRoom(cmdId, payload, length): sends a frame on the room connection (the main/sub form sends nothing).
---@param arg1 integer
---@param arg2 string
---@param arg3 integer
---@overload fun(self: GameCenter, arg1: integer, arg2: integer, arg3: string, arg4: integer)
function GameCenter:sendMessageToRoom(arg1, arg2, arg3) end

---The hall connection's state: 1 live, 0 stale, -1 down or none.
---@return integer
function GameCenter:IsHallConnected() end

---The room connection's state: 1 live, 0 stale, -1 down or none.
---@return integer
function GameCenter:IsRoomConnected() end

---The millisecond part (0..999) of the time the hall connection last decoded a frame; -1 without one.
---@return integer
function GameCenter:HallLastHeartTime() end

---The millisecond part (0..999) of the time the room connection last decoded a frame; -1 without one.
---@return integer
function GameCenter:RoomLastHeartTime() end

---Nothing: each connection runs its own heartbeat.
function GameCenter:StartHeartBeat() end

---The scripts' side of the hall connection (HallProtocol.GetInstance()).
---(src/net)
---@class HallProtocol
---@field IsLoginHallSuccess boolean A flag for the scripts; the shell never sets it. (read-only)
HallProtocol = {}

---The process-wide hall protocol.
---@return HallProtocol
function HallProtocol.GetInstance() end

---sendMessageToHall(cmdId, payload): sends a frame to the hall (nil: an empty payload).
---@param arg1 integer
---@param arg2? string
function HallProtocol:sendMessageToHall(arg1, arg2) end

---Closes the hall connection and publishes "OnHallConectClosed".
function HallProtocol:CloseHallConnect() end

---Publishes "OnHallConnected" in the next frame (as the connection does).
function HallProtocol:hallConnectSuccess() end

---Publishes "OnHallConectClosed" in the next frame.
function HallProtocol:OnSocketConnectTimout() end

---Publishes "OnHallConectClosed".
function HallProtocol:hallDidLoseConnect() end

---didReceiveMessage(cmdId, payload[, length]): delivers a frame to ProxyManager.OnReceiveSocketRawData in the next frame.
---@param arg1 integer
---@param arg2 string
---@param arg3? integer
---@return boolean
function HallProtocol:didReceiveMessage(arg1, arg2, arg3) end

---The scripts' HTTP front: requests for one URL share a download; every waiting function gets the answer.
---(src/net)
---@class LuaHttpMediator : Component
---@field Instance LuaHttpMediator The front component (on "GameComponent"), or nil. (read-only)
LuaHttpMediator = {}

---AddRequest(url, func, ...): fetches the URL; calls func(url, result, error, ...) when it is answered.
---@param arg1 string
---@param arg2 function
---@param ... any
function LuaHttpMediator.AddRequest(arg1, arg2, ...) end

---AddTexture2DRequest(url, func, ...): fetches an image as a texture, answered as AddRequest is.
---@param arg1 string
---@param arg2 function
---@param ... any
function LuaHttpMediator.AddTexture2DRequest(arg1, arg2, ...) end

---Whether a request for the URL is waiting for its answer.
---@param arg1 string
---@return boolean
function LuaHttpMediator.isUrlRequesting(arg1) end

---The scripts' side of the room connection (RoomProtocol.GetInstance()).
---(src/net)
---@class RoomProtocol
RoomProtocol = {}

---The process-wide room protocol.
---@return RoomProtocol
function RoomProtocol.GetInstance() end

---ConnectToRoom(host, port, heartTime, outTime): closes the current room connection and opens a new one.
---@param arg1 string
---@param arg2 integer
---@param arg3 integer
---@param arg4 integer
function RoomProtocol:ConnectToRoom(arg1, arg2, arg3, arg4) end

---_ConnectToRoom(host, port, isDomain, heartTime, outTime): closes the current room connection and opens a new one (host may be a domain name).
---@param arg1 string
---@param arg2 integer
---@param arg3 boolean
---@param arg4 integer
---@param arg5 integer
function RoomProtocol:_ConnectToRoom(arg1, arg2, arg3, arg4, arg5) end

---sendMessageToRoom(cmdId, payload): sends a frame to the room (nil: an empty payload).
---@param arg1 integer
---@param arg2? string
function RoomProtocol:sendMessageToRoom(arg1, arg2) end

---Closes the room connection and publishes "OnRoomConnectClosed".
function RoomProtocol:CloseRoomConnect() end

---Publishes "OnRoomConnected" in the next frame.
function RoomProtocol:RoomConnectSuccess() end

---Publishes "OnRoomConnectClosed" in the next frame.
function RoomProtocol:OnSocketConnectTimout() end

---Publishes "OnRoomConnectClosed".
function RoomProtocol:RoomDidLoseConnect() end

---DidReceiveMessage(cmdId, payload[, length]): delivers a frame to ProxyManager.OnReceiveSocketRawData in the next frame.
---@param arg1 integer
---@param arg2 string
---@param arg3? integer
---@return boolean
function RoomProtocol:DidReceiveMessage(arg1, arg2, arg3) end

---One stored login account.
---(src/platform)
---@class AccountBean
---@field mUserID integer The user id.
---@field mUserName string The user name.
---@field mNickName string The nickname.
---@field mAvatar string The avatar.
AccountBean = {}

---The Android implementation of the native operations.
---(src/platform)
---@class AndroidCrossPlatform : CrossPlatform
AndroidCrossPlatform = {}

---The native layer's operations (the desktop's base answers; Android calls its platform object).
---(src/platform)
---@class CrossPlatform
CrossPlatform = {}

---Names the scene object that receives the native answers ("Main" carries the receiver).
---@param arg1 string
function CrossPlatform:OnSetReciverName(arg1) end

---Sets the separator of multi-part native answers.
---@param arg1 string
function CrossPlatform:OnSetSpliteTag(arg1) end

---Initialises the native platform layer.
function CrossPlatform:OnInitUnitedPlatform() end

---The device id.
---@return string
function CrossPlatform:OnAchivePlatformUDID() end

---OnSetNativePlatformInfo(userID, kindID): hands the user and game kind to the native layer.
---@param arg1 integer
---@param arg2 integer
function CrossPlatform:OnSetNativePlatformInfo(arg1, arg2) end

---The analytics key.
---@return string
function CrossPlatform:OnAchivePlatformUMengKey() end

---The distribution channel's name.
---@return string
function CrossPlatform:OnAchivePlatformSource() end

---The device type ("ios" on the desktop).
---@return string
function CrossPlatform:OnAchivePlatformDeviceType() end

---The app version ("1.0.0" on the desktop).
---@return string
function CrossPlatform:OnAchivePlatformVersion() end

---The platform's file folder (created when missing).
---@return string
function CrossPlatform:OnAchivePlatformFileDir() end

---Initialises one payment channel.
function CrossPlatform:OnInitCmmmPay() end

---Initialises another payment channel.
function CrossPlatform:OnInitEGamePay() end

---Asks the native layer to end the app (the desktop logs it).
function CrossPlatform:OnApplicationExit() end

---Allows or forbids guest login.
---@param arg1 boolean
function CrossPlatform:OnAllowGuest(arg1) end

---OnLoginAccount(account, password): starts an account login; answered by a native message.
---@param arg1 string
---@param arg2 string
function CrossPlatform:OnLoginAccount(arg1, arg2) end

---Starts a login by user id.
---@param arg1 integer
function CrossPlatform:OnLoginAcountByUserID(arg1) end

---Starts a guest login.
function CrossPlatform:OnLoginGuest() end

---Starts a third-party login.
function CrossPlatform:OnThirdSdkLogin() end

---OnLoginAuto(isSurportGuest): starts an automatic login.
---@param arg1 boolean
function CrossPlatform:OnLoginAuto(arg1) end

---Starts a QQ login (nothing on the desktop).
function CrossPlatform:OnLoginQQ() end

---Starts a WeChat login.
function CrossPlatform:OnLoginWX() end

---Asks for a password-reset code by phone (nothing on the desktop).
---@param arg1 string
function CrossPlatform:OnFindPasswordPhoneAuth(arg1) end

---OnLoginPhone(phone, authCode, password): starts a phone login.
---@param arg1 string
---@param arg2 integer
---@param arg3 string
function CrossPlatform:OnLoginPhone(arg1, arg2, arg3) end

---Forgets a stored account (nothing on the desktop).
---@param arg1 string
function CrossPlatform:OnDeleteAccount(arg1) end

---Number of stored login accounts.
---@return integer
function CrossPlatform:GetAccountCount() end

---The stored account at the index, or nil.
---@param arg1 integer
---@return AccountBean
function CrossPlatform:GetAccountBeanByIndex(arg1) end

---OnRegisteAccount(account, password): registers an account.
---@param arg1 string
---@param arg2 string
function CrossPlatform:OnRegisteAccount(arg1, arg2) end

---Changes the password to the given one.
---@param arg1 string
function CrossPlatform:OnModifyPassword(arg1) end

---Asks for a code to bind a phone.
---@param arg1 string
function CrossPlatform:OnBindPhoneAuth(arg1) end

---Binds the phone with the code.
---@param arg1 string
function CrossPlatform:OnBingPhone(arg1) end

---Binds an e-mail address.
---@param arg1 string
function CrossPlatform:OnBingEmail(arg1) end

---Asks for a password-reset code by SMS.
---@param arg1 string
function CrossPlatform:OnFindPasswordSmsAuth(arg1) end

---OnFindPasswordSms(phone, code, newpassword): resets the password by SMS code.
---@param arg1 string
---@param arg2 integer
---@param arg3 string
function CrossPlatform:OnFindPasswordSms(arg1, arg2, arg3) end

---Asks for a password reset by e-mail.
---@param arg1 string
function CrossPlatform:OnFindPasswwordEmail(arg1) end

---OnChangePassward(username, oldpwd, newpwd): changes a password.
---@param arg1 string
---@param arg2 string
---@param arg3 string
function CrossPlatform:OnChangePassward(arg1, arg2, arg3) end

---Resets the password by e-mail.
---@param arg1 string
function CrossPlatform:OnResetPasswardEmail(arg1) end

---Retries the unfinished purchase at the index.
---@param arg1 integer
function CrossPlatform:OnPurchaseMakesUpByIndex(arg1) end

---Retries the unfinished purchases.
function CrossPlatform:OnPurchaseMakesUp() end

---The unfinished purchases as one text.
---@return string
function CrossPlatform:OnAchivePurchaseMakesUpList() end

---The avatar image bytes of a user.
---@param arg1 integer
---@return string
function CrossPlatform:GetImageByteData(arg1) end

---The avatar of a user as an 8×8 texture.
---@param arg1 integer
---@return Texture2D
function CrossPlatform:GetCustImage(arg1) end

---GB18030 bytes decoded to a text.
---@param arg1 string
---@return string
function CrossPlatform:OnDecodeGB18030(arg1) end

---A text encoded as GB18030 bytes.
---@param arg1 string
---@return string
function CrossPlatform:OnEncodeGB18030(arg1) end

---Saves a photo file to the device's gallery.
---@param arg1 string
function CrossPlatform:OnSavePhotoToNaviteDevice(arg1) end

---OnUpZipFile(zipFile, folder): unpacks an archive (the desktop logs it).
---@param arg1 string
---@param arg2 string
function CrossPlatform:OnUpZipFile(arg1, arg2) end

---Whether the network is connected.
---@return boolean
function CrossPlatform:OnCheckNetConnect() end

---Starts recording a voice message; whether it started.
---@return boolean
function CrossPlatform:OnSpeakChatStart() end

---Stops recording; the native layer answers with the message's URL.
function CrossPlatform:OnSpeakChatStop() end

---Plays the voice message at the URL.
---@param arg1 string
function CrossPlatform:OnPlayChatSpeak(arg1) end

---Sets the voice playback volume.
---@param arg1 number
function CrossPlatform:SetPlaySpeakVolume(arg1) end

---Lets the player pick an avatar from the album.
function CrossPlatform:OnChooseAvatarFromPhotoAlbum() end

---Lets the player take an avatar photo.
function CrossPlatform:OnChooseAvatarFromTakePhoto() end

---OnImagePathWithUidAndMd5(userID, md5): the local path of a user's avatar ("" when none).
---@param arg1 integer
---@param arg2 string
---@return string
function CrossPlatform:OnImagePathWithUidAndMd5(arg1, arg2) end

---Shows a web page in a portrait view.
---@param arg1 string
function CrossPlatform:OnShowPortraitWebview(arg1) end

---The device model ("" on the desktop).
---@return string
function CrossPlatform:OnAchiveCurrentDeviceModel() end

---Whether payments work on the channel.
---@param arg1 integer
---@return boolean
function CrossPlatform:OnPurchaseSurpport(arg1) end

---OnPurchasePackage(package, channel, message): starts a purchase.
---@param arg1 integer
---@param arg2 integer
---@param arg3 string
function CrossPlatform:OnPurchasePackage(arg1, arg2, arg3) end

---OnInitShared(QQID, QQKey): initialises sharing.
---@param arg1 string
---@param arg2 string
function CrossPlatform:OnInitShared(arg1, arg2) end

---OnShared(channel, args): shares through a channel (args: up to three texts).
---@param arg1 integer
---@param arg2 string[]
function CrossPlatform:OnShared(arg1, arg2) end

---GetIPAddressType(host, port): "host&&ipv4" or "host&&ipv6", the family to connect with.
---@param arg1 string
---@param arg2 string
---@return string
function CrossPlatform:GetIPAddressType(arg1, arg2) end

---ChangedIconAddrs(upAddrs, downAddrs): the avatar upload and download addresses.
---@param arg1 string
---@param arg2 string
function CrossPlatform:ChangedIconAddrs(arg1, arg2) end

---The screen's safe area (the whole screen on the desktop).
---@return Rect
function CrossPlatform:GetSafeArea() end

---Chooses the native implementation for the running system.
---(src/platform)
---@class CrossPlatformInterface
---@field Instance CrossPlatformInterface The process-wide interface. (read-only)
---@field CrossPlatFormInstance CrossPlatform The chosen CrossPlatform implementation. (read-only)
---@field platform CrossPlatform The chosen CrossPlatform implementation (Instance.CrossPlatFormInstance). (read-only)
CrossPlatformInterface = {}

---The iOS implementation of the native operations.
---(src/platform)
---@class IosCrossPlatform : CrossPlatform
---@field auto string A text for the scripts' own use; the shell never reads it.
IosCrossPlatform = {}

---A loaded bundle of assets.
---(src/resources)
---@class AssetBundle : Object
AssetBundle = {}

---The names of its assets.
---@return string[]
function AssetBundle:GetAllAssetNames() end

---The paths of its scenes.
---@return string[]
function AssetBundle:GetAllScenePaths() end

---Whether it holds an asset of that name.
---@param arg1 string
---@return boolean
function AssetBundle:Contains(arg1) end

---The asset of that name, or nil.
---@param arg1 string
---@return Object
function AssetBundle:LoadAsset(arg1) end

---Unload(unloadAllLoadedObjects): unloads the bundle (and its loaded assets when true).
---@param arg1 boolean
function AssetBundle:Unload(arg1) end

---A sound loaded from a bundle.
---(src/resources)
---@class AudioClip : Object
---@field length number Duration in seconds. (read-only)
---@field channels integer Number of channels. (read-only)
---@field frequency integer Sample rate in hertz. (read-only)
---@field samples number Number of samples per channel. (read-only)
AudioClip = {}

---A material: a shader and a colour.
---(src/resources)
---@class Material : Object
---@field color Color Its colour.
---@field shader Shader Its shader. (read-only)
Material = {}

---A template of objects in a bundle; Object.Instantiate makes copies.
---(src/resources)
---@class ObjectTemplate : Object
ObjectTemplate = {}

---Loads bundles (dependencies first, reference counted) for the scripts (LuaHelper.GetResManager()).
---(src/resources)
---@class ResourceManager : Component
ResourceManager = {}

---Initialize(isLogin, initOK): settles where bundles are read from (InitBaseUrl), then calls initOK().
---@param arg1 boolean
---@param arg2 function
function ResourceManager:Initialize(arg1, arg2) end

---Reads bundles from the data directory once it is unpacked, else from the package content.
function ResourceManager:InitBaseUrl() end

---Unloads every bundle, forgets the dependencies and drops the pending loads.
function ResourceManager:ClearAll() end

---The bundles a bundle depends on, or nil when it is unknown.
---@param arg1 string
---@return string[]
function ResourceManager:GetAllDependencies(arg1) end

---LoadTemplate(name, func, ...): loads bundle `name`; calls func(..., asset1, asset2, ...) with its assets.
---@param arg1 string
---@param arg2 function
---@param ... any
function ResourceManager:LoadTemplate(arg1, arg2, ...) end

---LoadAssetBundle(name, func): loads bundle `name`; calls func(assets) with an array of its assets.
---@param arg1 string
---@param arg2 function
function ResourceManager:LoadAssetBundle(arg1, arg2) end

---Loads a bundle of shader variant collections and warms them up.
---@param arg1 string
function ResourceManager:LoadShaderVariant(arg1) end

---Loads a bundle of protocol descriptions and hands each to the scripts (LuaManager.CallFunctionByPB).
---@param arg1 string
function ResourceManager:LoadPB(arg1) end

---GetObject(bundle, name): the asset of a loaded bundle, or nil.
---@param arg1 string
---@param arg2 string
---@return Object
function ResourceManager:GetObject(arg1, arg2) end

---GetSprite(bundle, name): a sprite of a loaded bundle, or nil.
---@param arg1 string
---@param arg2 string
---@return Sprite
function ResourceManager:GetSprite(arg1, arg2) end

---GetMaterial(bundle, name): a material of a loaded bundle, or nil.
---@param arg1 string
---@param arg2 string
---@return Material
function ResourceManager:GetMaterial(arg1, arg2) end

---GetShader(bundle, name): a shader of a loaded bundle, or nil.
---@param arg1 string
---@param arg2 string
---@return Shader
function ResourceManager:GetShader(arg1, arg2) end

---UnloadAssetBundle(name, isThorough): drops one reference of the bundle; unloads at none (its assets too when thorough).
---@param arg1 string
---@param arg2 boolean
function ResourceManager:UnloadAssetBundle(arg1, arg2) end

---UnloadAssetBundleWithPrefix(prefix, isThorough): unloads every bundle whose name starts with the prefix.
---@param arg1 string
---@param arg2 boolean
function ResourceManager:UnloadAssetBundleWithPrefix(arg1, arg2) end

---A shader, bound by name.
---(src/resources)
---@class Shader : Object
---@field isWarmedUp boolean Whether it has been warmed up. (read-only)
Shader = {}

---The shader of that name, or nil.
---@param arg1 string
---@return Shader
function Shader.Find(arg1) end

---Warms up every loaded shader.
function Shader.WarmupAllShaders() end

---Keeps ready-made copies of a few templates and hands them out by template name.
---(src/resources; a component scripts can add)
---@class SpawnManager : Component
---@field caches SpawnPool[] The pools.
SpawnManager = {}

---Makes the pools' copies; call it before the first Fetch.
function SpawnManager:OnSpawn() end

---Fetch(templateName[, parent]): a copy from the pool of that template (names compare without case), or nil.
---@param arg1 string
---@param arg2? Transform
---@return GameObject
function SpawnManager:Fetch(arg1, arg2) end

---Gives a copy back to its pool (found by the name before "(").
---@param arg1? GameObject
function SpawnManager:OnRecycle(arg1) end

---Ready-made copies of one template, kept by a SpawnManager; copies are named template name + "(n)".
---(src/resources)
---@class SpawnPool
---@field template Object The template copied (an object template or scene object).
---@field cacheSize integer Copies made ahead by Initialize.
---@field availabeCount integer Copies free at the last Fetch. (read-only)
---@field manager SpawnManager The spawn manager of the pool. (read-only)
---@field unAllotObjs GameObject[] The free copies. (read-only)
---@field allotObjs GameObject[] The copies handed out. (read-only)
---@overload fun(): SpawnPool
SpawnPool = {}

---SpawnPool(): an empty pool.
---@return SpawnPool
function SpawnPool.New() end

---Initialize(manager): makes cacheSize copies for the manager.
---@param arg1 SpawnManager
function SpawnPool:Initialize(arg1) end

---Destroys every copy.
function SpawnPool:Clear() end

---Fetch([parent]): a free copy (made when none is free), active, below parent.
---@param arg1? Transform
---@return GameObject
function SpawnPool:Fetch(arg1) end

---Gives a copy back to the pool.
---@param arg1 GameObject
function SpawnPool:Return(arg1) end

---A region of a texture drawn by images.
---(src/resources)
---@class Sprite : Object
---@field texture Texture2D The texture it is cut from. (read-only)
---@field rect Rect Its region of the texture in pixels. (read-only)
Sprite = {}

---A text or binary file of a bundle.
---(src/resources)
---@class TextAsset : Object
---@field text string Its content as text. (read-only)
---@field bytes string Its content as bytes. (read-only)
TextAsset = {}

---An image.
---(src/resources)
---@class Texture2D : Object
---@field width integer Width in pixels. (read-only)
---@field height integer Height in pixels. (read-only)
Texture2D = {}

---The same pools with the names the UI scripts use.
---(src/resources; a component scripts can add)
---@class UISpawnManager : SpawnManager
UISpawnManager = {}

---OnSpawnUI(templateName[, parent]): a copy from the pool of that template.
---@param arg1 string
---@return GameObject
---@overload fun(self: UISpawnManager, arg1: string, arg2: Transform): GameObject
function UISpawnManager:OnSpawnUI(arg1) end

---Gives a copy back to its pool.
---@param arg1? GameObject
function UISpawnManager:OnRecycleUI(arg1) end

---A button; EventUtil.AddClick binds its click.
---(src/ui; a component scripts can add)
---@class Button : Selectable
Button = {}

---The root of a UI tree; draws its elements in order.
---(src/ui; a component scripts can add)
---@class Canvas : Component
---@field sortingOrder integer Drawing order among canvases (higher on top).
---@field referenceResolution Vector2 The size a root canvas is laid out at, scaled to fit the screen (0, 0: the screen in pixels).
---@field isRootCanvas boolean Whether no canvas lies above it. (read-only)
---@field rootCanvas Canvas The topmost canvas above it (itself when it is the root). (read-only)
Canvas = {}

---The canvas on an active object carrying the tag, or nil.
---@param arg1 string
---@return Canvas
function Canvas.FindWithTag(arg1) end

---Fades and locks a UI subtree at once.
---(src/ui; a component scripts can add)
---@class CanvasGroup : Component
---@field alpha number Opacity applied to the subtree, 0..1.
---@field interactable boolean Whether the subtree's elements take input.
---@field blocksRaycasts boolean Whether the subtree can be hit by the pointer.
---@field ignoreParentGroups boolean Whether groups above it are ignored.
CanvasGroup = {}

---A choice among options; EventUtil.AddDropdownChange binds its change.
---(src/ui; a component scripts can add)
---@class Dropdown : Selectable
---@field value integer Index of the chosen option (0-based); setting it notifies.
---@field options string[] The options' texts. (read-only)
---@field captionText Text The text element showing the choice.
Dropdown = {}

---Appends options from an array of texts.
---@param arg1 string[]
function Dropdown:AddOptions(arg1) end

---Removes every option.
function Dropdown:ClearOptions() end

---Updates the caption to the chosen option.
function Dropdown:RefreshShownValue() end

---Chooses an option without notifying.
---@param arg1 integer
function Dropdown:SetValueWithoutNotify(arg1) end

---Opens the option list.
function Dropdown:Show() end

---Closes the option list.
function Dropdown:Hide() end

---A tween enumeration; its values are plain numbers (see docs/tweens.md).
---(src/ui)
---@class Ease
---@field Linear integer A value of the enumeration, passed as a plain number. (read-only) = 0
---@field InSine integer A value of the enumeration, passed as a plain number. (read-only) = 1
---@field OutSine integer A value of the enumeration, passed as a plain number. (read-only) = 2
---@field InOutSine integer A value of the enumeration, passed as a plain number. (read-only) = 3
---@field InQuad integer A value of the enumeration, passed as a plain number. (read-only) = 4
---@field OutQuad integer A value of the enumeration, passed as a plain number. (read-only) = 5
---@field InOutQuad integer A value of the enumeration, passed as a plain number. (read-only) = 6
---@field InCubic integer A value of the enumeration, passed as a plain number. (read-only) = 7
---@field OutCubic integer A value of the enumeration, passed as a plain number. (read-only) = 8
---@field InOutCubic integer A value of the enumeration, passed as a plain number. (read-only) = 9
---@field InQuart integer A value of the enumeration, passed as a plain number. (read-only) = 10
---@field OutQuart integer A value of the enumeration, passed as a plain number. (read-only) = 11
---@field InOutQuart integer A value of the enumeration, passed as a plain number. (read-only) = 12
---@field InQuint integer A value of the enumeration, passed as a plain number. (read-only) = 13
---@field OutQuint integer A value of the enumeration, passed as a plain number. (read-only) = 14
---@field InOutQuint integer A value of the enumeration, passed as a plain number. (read-only) = 15
---@field InExpo integer A value of the enumeration, passed as a plain number. (read-only) = 16
---@field OutExpo integer A value of the enumeration, passed as a plain number. (read-only) = 17
---@field InOutExpo integer A value of the enumeration, passed as a plain number. (read-only) = 18
---@field InCirc integer A value of the enumeration, passed as a plain number. (read-only) = 19
---@field OutCirc integer A value of the enumeration, passed as a plain number. (read-only) = 20
---@field InOutCirc integer A value of the enumeration, passed as a plain number. (read-only) = 21
---@field InElastic integer A value of the enumeration, passed as a plain number. (read-only) = 22
---@field OutElastic integer A value of the enumeration, passed as a plain number. (read-only) = 23
---@field InOutElastic integer A value of the enumeration, passed as a plain number. (read-only) = 24
---@field InBack integer A value of the enumeration, passed as a plain number. (read-only) = 25
---@field OutBack integer A value of the enumeration, passed as a plain number. (read-only) = 26
---@field InOutBack integer A value of the enumeration, passed as a plain number. (read-only) = 27
---@field InBounce integer A value of the enumeration, passed as a plain number. (read-only) = 28
---@field OutBounce integer A value of the enumeration, passed as a plain number. (read-only) = 29
---@field InOutBounce integer A value of the enumeration, passed as a plain number. (read-only) = 30
Ease = {}

---Pointer input as a player's touch gives it, handled at the start of the next frame's update.
---(src/ui)
---@class EventSystem
EventSystem = {}

---Presses the pointer at the centre of the object's rectangle (through the hit test).
---@param arg1 GameObject
function EventSystem.PointerDownOn(arg1) end

---Releases the pointer at the centre of the object's rectangle.
---@param arg1 GameObject
function EventSystem.PointerUpOn(arg1) end

---Presses and releases at the centre of the object's rectangle.
---@param arg1 GameObject
function EventSystem.ClickOn(arg1) end

---Presses the pointer at a screen point.
---@param arg1 Vector2
function EventSystem.PointerDown(arg1) end

---Releases the pointer at a screen point.
---@param arg1 Vector2
function EventSystem.PointerUp(arg1) end

---Presses and releases at a screen point.
---@param arg1 Vector2
function EventSystem.Click(arg1) end

---Binds script functions to UI events; a handler gets the binding's arguments, then the object, then the new value.
---(src/ui)
---@class EventUtil
EventUtil = {}

---AddClick(obj, func[, args]): binds func to a button's click (then the button sound); args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddClick(arg1, arg2, arg3) end

---RemoveClick(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveClick(arg1, arg2) end

---AddToggleChanage(obj, func[, args]): binds func to a toggle's change, with the new state (then the button sound); args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddToggleChanage(arg1, arg2, arg3) end

---RemoveToggleChanage(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveToggleChanage(arg1, arg2) end

---AddSliderChanage(obj, func[, args]): binds func to a slider's change, with the new value; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddSliderChanage(arg1, arg2, arg3) end

---RemoveSliderChanage(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveSliderChanage(arg1, arg2) end

---AddInputFieldChanage(obj, func[, args]): binds func to an input field's edit, with the new text; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddInputFieldChanage(arg1, arg2, arg3) end

---RemoveInputFieldChanage(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveInputFieldChanage(arg1, arg2) end

---AddInputFieldEndEdit(obj, func[, args]): binds func to an input field's end of edit, with the text; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddInputFieldEndEdit(arg1, arg2, arg3) end

---RemoveInputFieldEndEdit(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveInputFieldEndEdit(arg1, arg2) end

---AddScrollbarChange(obj, func[, args]): binds func to a scrollbar's change, with the new position; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddScrollbarChange(arg1, arg2, arg3) end

---RemoveScrollbarChange(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveScrollbarChange(arg1, arg2) end

---AddScrollRectChange(obj, func[, args]): binds func to a scroll view's move, with the new position; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddScrollRectChange(arg1, arg2, arg3) end

---RemoveScrollRectChange(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveScrollRectChange(arg1, arg2) end

---AddDropdownChange(obj, func[, args]): binds func to a dropdown's choice, with the new index; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddDropdownChange(arg1, arg2, arg3) end

---RemoveDropdownChange(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveDropdownChange(arg1, arg2) end

---AddPointerDown(obj, func[, args]): binds func to a pointer press on the object; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddPointerDown(arg1, arg2, arg3) end

---RemovePointerDown(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemovePointerDown(arg1, arg2) end

---AddPointerEnter(obj, func[, args]): binds func to the pointer entering the object; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddPointerEnter(arg1, arg2, arg3) end

---RemovePointerEnter(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemovePointerEnter(arg1, arg2) end

---AddPointerExit(obj, func[, args]): binds func to the pointer leaving the object; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddPointerExit(arg1, arg2, arg3) end

---RemovePointerExit(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemovePointerExit(arg1, arg2) end

---AddPointerUp(obj, func[, args]): binds func to a pointer release on the object; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddPointerUp(arg1, arg2, arg3) end

---RemovePointerUp(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemovePointerUp(arg1, arg2) end

---AddSelect(obj, func[, args]): binds func to the object being selected; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddSelect(arg1, arg2, arg3) end

---RemoveSelect(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveSelect(arg1, arg2) end

---AddUpdateSelected(obj, func[, args]): binds func to the object's deselection slot; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddUpdateSelected(arg1, arg2, arg3) end

---RemoveUpdateSelected(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveUpdateSelected(arg1, arg2) end

---AddBeginDrag(obj, func[, args]): binds func to the start of a drag; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddBeginDrag(arg1, arg2, arg3) end

---RemoveBeginDrag(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveBeginDrag(arg1, arg2) end

---AddDrag(obj, func[, args]): binds func to each drag step; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddDrag(arg1, arg2, arg3) end

---RemoveDrag(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveDrag(arg1, arg2) end

---AddDrop(obj, func[, args]): binds func to a drop on the object; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddDrop(arg1, arg2, arg3) end

---RemoveDrop(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveDrop(arg1, arg2) end

---AddEndDrag(obj, func[, args]): binds func to the end of a drag; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddEndDrag(arg1, arg2, arg3) end

---RemoveEndDrag(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveEndDrag(arg1, arg2) end

---AddMove(obj, func[, args]): binds func to a move event; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddMove(arg1, arg2, arg3) end

---RemoveMove(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveMove(arg1, arg2) end

---AddCancel(obj, func[, args]): binds func to a cancel event; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddCancel(arg1, arg2, arg3) end

---RemoveCancel(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveCancel(arg1, arg2) end

---AddDeselect(obj, func[, args]): binds func to the object being deselected; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddDeselect(arg1, arg2, arg3) end

---RemoveDeselect(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveDeselect(arg1, arg2) end

---AddInitializePotentialDrag(obj, func[, args]): binds func to a press that may start a drag; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddInitializePotentialDrag(arg1, arg2, arg3) end

---RemoveInitializePotentialDrag(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveInitializePotentialDrag(arg1, arg2) end

---AddScroll(obj, func[, args]): binds func to a scroll (bound to the drag slot); args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddScroll(arg1, arg2, arg3) end

---RemoveScroll(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveScroll(arg1, arg2) end

---AddSubmit(obj, func[, args]): binds func to a submit event; args is a list put first.
---@param arg1 any
---@param arg2 function
---@param arg3? any[]
function EventUtil.AddSubmit(arg1, arg2, arg3) end

---RemoveSubmit(obj[, func]): unbinds every handler of that event on the object and lets go of func (none: all).
---@param arg1 any
---@param arg2 function
function EventUtil.RemoveSubmit(arg1, arg2) end

---Clear(obj[, func]): lets go of the recorded function (none: all of the object's); handlers stay bound but do nothing.
---@param arg1 any
---@param arg2 function
function EventUtil.Clear(arg1, arg2) end

---Base of the drawn UI elements.
---(src/ui)
---@class Graphic : Component
---@field color Color Tint colour.
---@field raycastTarget boolean Whether it can be hit by the pointer.
Graphic = {}

---Draws a sprite.
---(src/ui; a component scripts can add)
---@class Image : Graphic
---@field sprite Sprite The sprite drawn (nil for a plain rectangle).
---@field material Material The material drawn with (nil: the default).
---@field fillAmount number Part drawn for filled images, 0..1.
---@field type integer How the sprite is drawn: 0 simple, 1 sliced, 2 tiled, 3 filled.
---@field fillMethod integer How a filled image fills: 0 horizontal, 1 vertical, 2 radial 360.
---@field fillOrigin integer Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
---@field fillClockwise boolean Whether a radial fill turns clockwise.
---@field preserveAspect boolean Whether the sprite keeps its aspect ratio.
Image = {}

---Sizes the element to the sprite's pixel size.
function Image:SetNativeSize() end

---An editable text; EventUtil.AddInputFieldChanage and AddInputFieldEndEdit bind its edits.
---(src/ui; a component scripts can add)
---@class InputField : Selectable
---@field text string The text; setting it notifies.
---@field characterLimit integer Most characters accepted (0: no limit).
---@field readOnly boolean Whether editing is refused.
---@field isFocused boolean Whether it has the keyboard focus. (read-only)
---@field textComponent Text The text element showing it.
InputField = {}

---Gives it the keyboard focus.
function InputField:ActivateInputField() end

---Takes the keyboard focus away and ends the edit.
function InputField:DeactivateInputField() end

---A set of languages and of terms translated into them; in use while it exists.
---(src/ui; a component scripts can add)
---@class LanguageSource : Component
LanguageSource = {}

---AddLanguage(name, code): adds a language at the end (a known name keeps its place).
---@param arg1 string
---@param arg2 string
function LanguageSource:AddLanguage(arg1, arg2) end

---Position of the language of that name, or -1.
---@param arg1 string
---@return integer
function LanguageSource:GetLanguageIndex(arg1) end

---The names of its terms.
---@return string[]
function LanguageSource:GetTermsList() end

---Carries a language name; applying it makes that language current.
---(src/ui; a component scripts can add)
---@class LanguageSwitch : Component
---@field language string The language's name.
LanguageSwitch = {}

---Makes the language current; whether it was known.
---@return boolean
function LanguageSwitch:ApplyLanguage() end

---The shell's languages and term sources (LuaHelper.GetLocalizationManager()).
---(src/ui)
---@class LocalizationManager : Component
---@field languageObj GameObject The "Languages" object.
---@field source LanguageSource The shell's own language source.
---@field setLanguage LanguageSwitch The shell's language switch.
LocalizationManager = {}

---Builds the "Languages" child with the shell's own source and language switch.
function LocalizationManager:Init() end

---Makes the language of that name current.
---@param arg1 string
function LocalizationManager:SetLanguage(arg1) end

---The current language's name.
---@return string
function LocalizationManager:GetLanguage() end

---AddLanguage(name, code): adds a language to the shell's own source.
---@param arg1 string
---@param arg2 string
function LocalizationManager:AddLanguage(arg1, arg2) end

---The translation of a term in the shell's own source for the current language ("" when none).
---@param arg1 string
---@return string
function LocalizationManager:GetTerm(arg1) end

---AddTerm(key, translations): adds a term with an array of translations in language order.
---@param arg1 string
---@param arg2 table
function LocalizationManager:AddTerm(arg1, arg2) end

---Loads a localization bundle by name; its terms are used while it stays loaded.
---@param arg1 string
function LocalizationManager:LoadLocalization(arg1) end

---Unloads every localization bundle whose name starts with the prefix.
---@param arg1 string
function LocalizationManager:UnLoadLocalization(arg1) end

---Fills named parameters into the translated text of its object at each localization.
---(src/ui; a component scripts can add)
---@class LocalizeParam : Component
---@field localize LocalizedElement The localized element it works with.
---@field text Text The text element written.
LocalizeParam = {}

---SetParam(key, value): replaces key by value in the text from the next localization.
---@param arg1 string
---@param arg2 string
function LocalizeParam:SetParam(arg1, arg2) end

---Stops replacing the key.
---@param arg1 string
function LocalizeParam:RemoveParam(arg1) end

---Sets the element's term and localizes with the parameters filled in.
---@param arg1 string
function LocalizeParam:SetTerm(arg1) end

---Shows the translation of its term on its object's text (or image), again whenever the language changes.
---(src/ui; a component scripts can add)
---@class LocalizedElement : Component
---@field term string The term shown.
---@field secondaryTerm string A second term whose translation goes with the localize event.
LocalizedElement = {}

---SetTerm(term[, secondary]): takes the terms and localizes at once.
---@param arg1 string
---@overload fun(self: LocalizedElement, arg1: string, arg2: string)
function LocalizedElement:SetTerm(arg1) end

---Localizes now; whether a translation was found.
function LocalizedElement:OnLocalize() end

---A tween enumeration; its values are plain numbers (see docs/tweens.md).
---(src/ui)
---@class LoopType
---@field Restart integer A value of the enumeration, passed as a plain number. (read-only) = 0
---@field Yoyo integer A value of the enumeration, passed as a plain number. (read-only) = 1
---@field Incremental integer A value of the enumeration, passed as a plain number. (read-only) = 2
LoopType = {}

---A tween enumeration; its values are plain numbers (see docs/tweens.md).
---(src/ui)
---@class PathMode
---@field Ignore integer A value of the enumeration, passed as a plain number. (read-only) = 0
---@field Full3D integer A value of the enumeration, passed as a plain number. (read-only) = 1
---@field TopDown integer A value of the enumeration, passed as a plain number. (read-only) = 2
---@field SideView integer A value of the enumeration, passed as a plain number. (read-only) = 3
PathMode = {}

---A tween enumeration; its values are plain numbers (see docs/tweens.md).
---(src/ui)
---@class PathType
---@field Linear integer A value of the enumeration, passed as a plain number. (read-only) = 0
---@field CatmullRom integer A value of the enumeration, passed as a plain number. (read-only) = 1
PathType = {}

---Hands the pointer, drag and selection events of its object to its slots; at most one per object.
---(src/ui; a component scripts can add)
---@class PointerEventListener : Component
---@field onClick VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onDown VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onEnter VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onExit VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onUp VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onSelect VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onUpdateSelect VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onBeginDrag VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onDrag VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onEndDrag VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onDrop VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onMove VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onCancel VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onDeselect VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onInitializePotentialDrag VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onScroll VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
---@field onSubmit VoidDelegate One event slot (onClick, onDown, ...): nil while empty; assign a function(obj) or nil.
PointerEventListener = {}

---Get(obj): the object's listener, added when missing.
---@param arg1 GameObject
---@return PointerEventListener
function PointerEventListener.Get(arg1) end

---The rectangle of a UI element relative to its parent's.
---(src/ui; a component scripts can add)
---@class RectTransform : Component
---@field anchorMin Vector2 Lower-left anchor as a fraction of the parent's rectangle.
---@field anchorMax Vector2 Upper-right anchor as a fraction of the parent's rectangle.
---@field anchoredPosition Vector2 Position of the pivot relative to the anchors.
---@field sizeDelta Vector2 Size relative to the distance between the anchors.
---@field pivot Vector2 The point it is placed and scaled around, as a fraction of its size.
---@field offsetMin Vector2 Lower-left corner relative to the lower-left anchor.
---@field offsetMax Vector2 Upper-right corner relative to the upper-right anchor.
RectTransform = {}

---A tween enumeration; its values are plain numbers (see docs/tweens.md).
---(src/ui)
---@class RotateMode
---@field Shortest integer A value of the enumeration, passed as a plain number. (read-only) = 0
---@field Full integer A value of the enumeration, passed as a plain number. (read-only) = 1
---@field Relative integer A value of the enumeration, passed as a plain number. (read-only) = 2
RotateMode = {}

---A scrolling view of a content rectangle; EventUtil.AddScrollRectChange binds its move.
---(src/ui; a component scripts can add)
---@class ScrollRect : Component
---@field content RectTransform The scrolled content's rectangle.
---@field viewport RectTransform The visible area's rectangle.
---@field normalizedPosition Vector2 Scroll position as (x, y) fractions, 0..1.
---@field horizontalNormalizedPosition number Horizontal scroll position, 0..1.
---@field verticalNormalizedPosition number Vertical scroll position, 0..1.
---@field horizontal boolean Whether it scrolls horizontally.
---@field vertical boolean Whether it scrolls vertically.
---@field scrollSensitivity number Distance scrolled per wheel step.
ScrollRect = {}

---A scroll handle; EventUtil.AddScrollbarChange binds its change.
---(src/ui; a component scripts can add)
---@class Scrollbar : Selectable
---@field value number The position, 0..1; setting it notifies.
---@field size number The handle's size as a fraction of the bar, 0..1.
---@field numberOfSteps integer Number of distinct positions (0: continuous).
---@field handleRect RectTransform The handle, its anchors kept at the size and position (nil: none).
Scrollbar = {}

---Sets the position without notifying.
---@param arg1 number
function Scrollbar:SetValueWithoutNotify(arg1) end

---Base of the UI elements that take input.
---(src/ui)
---@class Selectable : Component
---@field interactable boolean Whether it takes input.
Selectable = {}

---Whether it takes input, its canvas groups included.
---@return boolean
function Selectable:IsInteractable() end

---Makes it the selected element.
function Selectable:Select() end

---A value between a minimum and a maximum; EventUtil.AddSliderChanage binds its change.
---(src/ui; a component scripts can add)
---@class Slider : Selectable
---@field value number The value; setting it clamps and notifies.
---@field minValue number The lowest value.
---@field maxValue number The highest value.
---@field wholeNumbers boolean Whether the value is rounded to whole numbers.
---@field normalizedValue number The value as a fraction of the range, 0..1.
---@field fillRect RectTransform The fill, its anchors kept from the start edge to the value (nil: none).
Slider = {}

---Sets the value without notifying.
---@param arg1 number
function Slider:SetValueWithoutNotify(arg1) end

---Draws a text.
---(src/ui; a component scripts can add)
---@class Text : Graphic
---@field text string The text shown.
---@field fontSize integer Font size in points.
---@field alignment integer Where the text sits in its rectangle: 0..8 upper, middle, lower rows of left, centre, right.
Text = {}

---An on/off switch; EventUtil.AddToggleChanage binds its change.
---(src/ui; a component scripts can add)
---@class Toggle : Selectable
---@field isOn boolean Whether it is on; setting it notifies the listeners.
---@field graphic Graphic The mark drawn while it is on (nil: none).
Toggle = {}

---Sets isOn without notifying.
---@param arg1 boolean
function Toggle:SetIsOnWithoutNotify(arg1) end

---A tween or sequence made by TweenUtil; the tween engine owns it, nil means no tween.
---(src/ui)
---@class Tween
Tween = {}

---Animates UI and scene objects: value tweens, tweens remembered per transform, paths and sequences.
---(src/ui)
---@class TweenUtil
TweenUtil = {}

---ToColor(graphic, from, to, seconds): sets the colour to `from` and animates it to `to`.
---@param arg1 Graphic
---@param arg2 Color
---@param arg3 Color
---@param arg4 number
---@return Tween
function TweenUtil.ToColor(arg1, arg2, arg3, arg4) end

---ToAlpha(graphic, from, to, seconds): animates only the alpha of the colour.
---@param arg1 Graphic
---@param arg2 number
---@param arg3 number
---@param arg4 number
---@return Tween
function TweenUtil.ToAlpha(arg1, arg2, arg3, arg4) end

---ToGroupAlpha(canvasGroup, from, to, seconds): animates a group's alpha.
---@param arg1 CanvasGroup
---@param arg2 number
---@param arg3 number
---@param arg4 number
---@return Tween
function TweenUtil.ToGroupAlpha(arg1, arg2, arg3, arg4) end

---ToImageFillAoumt(image, from, to, seconds): animates an image's fill amount.
---@param arg1 Image
---@param arg2 number
---@param arg3 number
---@param arg4 number
---@return Tween
function TweenUtil.ToImageFillAoumt(arg1, arg2, arg3, arg4) end

---ToSlider(slider, from, to, seconds): animates a slider's value as a user would (listeners hear it).
---@param arg1 Slider
---@param arg2 number
---@param arg3 number
---@param arg4 number
---@return Tween
function TweenUtil.ToSlider(arg1, arg2, arg3, arg4) end

---DOMove(transform, position, seconds): moves in world space; registered under the transform.
---@param arg1 Transform
---@param arg2 Vector3
---@param arg3 number
---@return Tween
function TweenUtil.DOMove(arg1, arg2, arg3) end

---DOLocalMove(transform, position, seconds): moves relative to the parent.
---@param arg1 Transform
---@param arg2 Vector3
---@param arg3 number
---@return Tween
function TweenUtil.DOLocalMove(arg1, arg2, arg3) end

---DOScale(transform, scale, seconds): scales to the local scale.
---@param arg1 Transform
---@param arg2 Vector3
---@param arg3 number
---@return Tween
function TweenUtil.DOScale(arg1, arg2, arg3) end

---DORotate(transform, angles, seconds): rotates to the Euler angles.
---@param arg1 Transform
---@param arg2 Vector3
---@param arg3 number
---@return Tween
function TweenUtil.DORotate(arg1, arg2, arg3) end

---DOLocalRotate(transform, angles, seconds[, rotateMode]): rotates locally, ending a playing tween of the transform first.
---@param arg1 Transform
---@param arg2 Vector3
---@param arg3 number
---@param arg4? integer
---@return Tween
function TweenUtil.DOLocalRotate(arg1, arg2, arg3, arg4) end

---Adds a point to the path the next DOLocalPath or DOPath follows.
---@param arg1 Vector3
function TweenUtil.DOAddPath(arg1) end

---DOLocalPath(transform, seconds, pathType, pathMode, resolution): follows the collected points locally.
---@param arg1 Transform
---@param arg2 number
---@param arg3 integer
---@param arg4 integer
---@param arg5 integer
---@return Tween
function TweenUtil.DOLocalPath(arg1, arg2, arg3, arg4, arg5) end

---DOPath(transform, seconds, pathType, pathMode, resolution, isLookAt): follows the collected points in world space.
---@param arg1 Transform
---@param arg2 number
---@param arg3 integer
---@param arg4 integer
---@param arg5 integer
---@param arg6 boolean
---@return Tween
function TweenUtil.DOPath(arg1, arg2, arg3, arg4, arg5, arg6) end

---DOLocalPath_E(transform, seconds, pathType, pathMode, resolution, points): follows the given points locally.
---@param arg1 Transform
---@param arg2 number
---@param arg3 integer
---@param arg4 integer
---@param arg5 integer
---@param arg6 Vector3[]
---@return Tween
function TweenUtil.DOLocalPath_E(arg1, arg2, arg3, arg4, arg5, arg6) end

---The tween registered under the transform, or nil.
---@param arg1 Transform
---@return Tween
function TweenUtil.GetTween(arg1) end

---Sets the speed of the transform's tween.
---@param arg1 Transform
---@param arg2 number
function TweenUtil.SetSpeed(arg1, arg2) end

---Sets how often the transform's tween repeats (-1: forever).
---@param arg1 Transform
---@param arg2 integer
function TweenUtil.SetLoops(arg1, arg2) end

---SetEase(transformOrTween, ease): sets the easing (an Ease value).
---@param arg1 Transform
---@param arg2 integer
---@overload fun(arg1: Tween, arg2: integer)
function TweenUtil.SetEase(arg1, arg2) end

---Sets whether the transform's tween is discarded when it completes.
---@param arg1 Transform
---@param arg2 boolean
function TweenUtil.SetAutoKill(arg1, arg2) end

---Whether the transform's tween exists and is not discarded.
---@param arg1 Transform
---@return boolean
function TweenUtil.IsActive(arg1) end

---Whether the transform's tween is playing.
---@param arg1 Transform
---@return boolean
function TweenUtil.IsPlaying(arg1) end

---Plays the transform's tween forwards.
---@param arg1 Transform
function TweenUtil.PlayForward(arg1) end

---Plays the transform's tween backwards.
---@param arg1 Transform
function TweenUtil.PlayBackWard(arg1) end

---Stops the transform's tween.
---@param arg1 Transform
function TweenUtil.Stop(arg1) end

---Pauses the transform's tween.
---@param arg1 Transform
function TweenUtil.Pause(arg1) end

---Plays the transform's tween again from where it stands.
---@param arg1 Transform
function TweenUtil.Restart(arg1) end

---PathGetPoint(transform, fraction): the point at that fraction of the transform's path.
---@param arg1 Transform
---@param arg2 number
---@return Vector3
function TweenUtil.PathGetPoint(arg1, arg2) end

---Length of the transform's path.
---@param arg1 Transform
---@return number
function TweenUtil.GetPathLength(arg1) end

---OnComplete(transform, func[, self]) calls func(self, transform) at completion; OnComplete(tween, func[, args]) calls func(args...).
---@param arg1 Transform
---@param arg2 function
---@param arg3? any
---@overload fun(arg1: Tween, arg2: function, arg3?: any[])
function TweenUtil.OnComplete(arg1, arg2, arg3) end

---OnStepComplete(transform, func): calls func(index) at each waypoint.
---@param arg1 Transform
---@param arg2 function
function TweenUtil.OnStepComplete(arg1, arg2) end

---Forgets the transform's tween and releases its functions.
---@param arg1 Transform
function TweenUtil.Remove(arg1) end

---A new empty sequence.
---@return Tween
function TweenUtil.Sequence() end

---Append(sequence, tween): adds a tween at the end.
---@param arg1 Tween
---@param arg2 Tween
function TweenUtil.Append(arg1, arg2) end

---Join(sequence, tween): plays a tween with the one added last.
---@param arg1 Tween
---@param arg2 Tween
function TweenUtil.Join(arg1, arg2) end

---Prepend(sequence, tween): adds a tween at the start.
---@param arg1 Tween
---@param arg2 Tween
function TweenUtil.Prepend(arg1, arg2) end

---Insert(sequence, at, tween): adds a tween at a time position.
---@param arg1 Tween
---@param arg2 number
---@param arg3 Tween
function TweenUtil.Insert(arg1, arg2, arg3) end

---AppendInterval(sequence, seconds): adds a pause at the end.
---@param arg1 Tween
---@param arg2 number
function TweenUtil.AppendInterval(arg1, arg2) end

---PrependInterval(sequence, seconds): adds a pause at the start.
---@param arg1 Tween
---@param arg2 number
function TweenUtil.PrependInterval(arg1, arg2) end

---AppendCallback(sequence, func): calls func() when the sequence reaches the end.
---@param arg1 Tween
---@param arg2 function
function TweenUtil.AppendCallback(arg1, arg2) end

---PrependCallback(sequence, func): calls func() at the start.
---@param arg1 Tween
---@param arg2 function
function TweenUtil.PrependCallback(arg1, arg2) end

---InsertCallback(sequence, at, func): calls func() at a time position.
---@param arg1 Tween
---@param arg2 number
---@param arg3 function
function TweenUtil.InsertCallback(arg1, arg2, arg3) end

---Init(recycle, safeMode): the tween engine's settings.
---@param arg1 boolean
---@param arg2 boolean
function TweenUtil.Init(arg1, arg2) end

---Forgets every registered tween and clears the tween engine.
function TweenUtil.ClearAll() end

---The handlers of one pointer event slot.
---(src/ui)
---@class VoidDelegate
---@field Count integer Number of handlers. (read-only)
VoidDelegate = {}

---Calls every handler with the object.
---@param arg1 GameObject
function VoidDelegate:Invoke(arg1) end

---A result of the thread manager.
---(src/update)
---@class NotiData
---@field evName string The result's name (also published through the facade). (read-only)
---@field evParam string The result's body as text. (read-only)
NotiData = {}

---One request for the thread manager: "UpdateDownload" with {url, local path}, or "UpdateExtract".
---(src/update)
---@class ThreadEvent
---@field Key string The request's kind.
---@field evParams string[] The request's texts.
---@overload fun(): ThreadEvent
ThreadEvent = {}

---ThreadEvent(): an empty request.
---@return ThreadEvent
function ThreadEvent.New() end

---Downloads and extracts on a worker thread; results come back on the main thread in order.
---(src/update; a component scripts can add)
---@class ThreadManager : Component
ThreadManager = {}

---AddEvent(ev, func): queues a request; func(noti) gets each result.
---@param arg1 ThreadEvent
---@param arg2 function
function ThreadManager:AddEvent(arg1, arg2) end

---Grows its object while its button is held and shrinks it back on release.
---(src/widgets; a component scripts can add)
---@class ButtonAnimation : Component
---@field scale number The scale while held.
---@field time number Seconds the grow and shrink take.
ButtonAnimation = {}

---Acts as a press of the button (the argument is not read).
---@param arg1? any
function ButtonAnimation:OnPointerDown(arg1) end

---Acts as a release of the button.
---@param arg1? any
function ButtonAnimation:OnPointerUp(arg1) end

---Colours its object's graphic from top to bottom.
---(src/widgets; a component scripts can add)
---@class Gradient : Component
---@field topColor Color The colour at the top.
---@field bottomColor Color The colour at the bottom.
Gradient = {}

---Rebuilds the graphic so the gradient applies again.
function Gradient:ModifyMesh() end

---Greys an image out through the "UI/DefaultGray" shader.
---(src/widgets; a component scripts can add)
---@class ImageGray : Component
---@field image Image The image greyed out.
---@field isGray boolean Whether the image is greyed out.
ImageGray = {}

---Greys the image out (true) or shows it as it is (false).
---@param arg1 boolean
function ImageGray:SetGray(arg1) end

---Shows sprites of loaded bundles on its object's image.
---(src/widgets; a component scripts can add)
---@class SpriteSwitch : Component
---@field assetname string The bundle sprites are taken from by default.
SpriteSwitch = {}

---SetSprite([bundle,] sprite[, nativeSize = true]): shows the sprite (from bundle assetname when none is given).
---@param arg1 string
---@param arg2? boolean
---@overload fun(self: SpriteSwitch, arg1: string, arg2: string, arg3?: boolean)
function SpriteSwitch:SetSprite(arg1, arg2) end

