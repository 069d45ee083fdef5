/*
 * Runs the program's lifecycle around one static Application record that every step reads and
 * writes. The defaults and the command line come first. BootAllegro then installs Allegro and its
 * addons, and BootManagers creates the managers in dependency order, running the bootstrap and
 * configuration scripts and creating the display. Event sources are attached, resources are
 * loaded, and PostProcess sets the icon, the system font and the joystick before choosing the
 * first gear. mQuitFlag carries boot failure: it is 1 while BootAllegro runs and is checked after
 * the display is created. CleanMemory deletes the managers in a fixed order and nulls each
 * pointer, then destroys the Allegro objects.
 */
#include "core/Application.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "actors/AIAttack.h"
#include "actors/AIMovement.h"
#include "actors/Enemy.h"
#include "actors/EnemyHitbox.h"
#include "actors/PlayerPony.h"
#include "core/ControlManager.h"
#include "core/DataList.h"
#include "core/DebugPrint.h"
#include "core/Gears.h"
#include "core/LuaManager.h"
#include "core/NamedLinkedList.h"
#include "core/OptionsManager.h"
#include "core/QuitWatcher.h"
#include "core/Utilities.h"
#include "core/ConsoleCommands.h"
#include "core/data/CorvelLumpManager.h"
#include "core/data/DataLibrary.h"
#include "core/data/FileSystemScanner.h"
#include "core/data/LibraryHolder.h"
#include "core/render/Bitmap.h"
#include "core/render/CorvelAnimation.h"
#include "core/render/Drawing.h"
#include "core/render/Font.h"
#include "core/render/LoadingScreen.h"
#include "core/render/PaletteShader.h"
#include "core/render/PngDecoder.h"
#include "core/render/PngPrefetch.h"
#include "core/render/WindowSystem.h"
#include "core/render/DisplayManager.h"
#include "interface/GUI.h"
#include "interface/GUISHealthBars.h"
#include "interface/VirtualConsole.h"
#include "core/render/GLEntryPoints.h"
#include "interface/AudioFlags.h"
#include "interface/AudioManager.h"
#include "interface/AudioPackage.h"
#include "interface/SocketManager.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/MapBGM.h"
#include "world/MapManager.h"
#include "world/Checkpoint.h"
#include "world/Door.h"
#include "world/MovingContainer.h"
#include "world/DamageZone.h"
#include "world/LadderZone.h"
#include "world/PushZone.h"
#include "world/RootEntity.h"
#include "world/RootProjectile.h"
#include "world/RootSprite.h"
#include "world/SlideZone.h"
#include "world/SlipZone.h"
#include "world/ProxyTrigger.h"
#include "world/SpawnManager.h"
#include "world/TransitionManager.h"
#include "world/ZoneTrigger.h"

// The only Application. GetApplication and every function in this file use this one record.
static Application xApplication;

Application *GetApplication()
{
    return &xApplication;
}

// The system font is one of the library's entries, which a script may purge.
static void ReleaseSystemFont(void *pApplication, void *pObject)
{
    // Called by the holder with the object being released. The pointer is cleared only if that
    // object is the current system font.
    Application *rApp = (Application *)pApplication;
    if(rApp->rSystemFont == pObject) rApp->rSystemFont = nullptr;
}
static LibraryHolder xSystemFontHolder(&xApplication, ReleaseSystemFont);

void SetSystemFont(Font *pFont)
{
    // Stores whatever Hold returns, so the pointer can later be cleared through ReleaseSystemFont.
    xApplication.rSystemFont = xSystemFontHolder.Hold(pFont);
}

// Boot reads the quit flag as "the display failed", so a signal never writes it directly: the
// main loop copies the watcher's flag into it.
bool QuitRequested()
{
    return QuitSignalled() || xApplication.mQuitFlag == 1;
}

void InitApplicationDefaults()
{
    Application *rApp = &xApplication;
    // Owned allocations are released first, because the memset below would drop their pointers. On
    // the first call the static record is zero-initialised, so these are still null.
    delete rApp->mScannerStack;
    free(rApp->mProgramPath);
    free(rApp->mSkipToLevel);
    memset(rApp, 0, sizeof(Application));

    rApp->mScannerStack = new NamedLinkedList(1);
    // Defaults: an 800 by 600 window and viewport, drawing a 480 by 360 virtual screen.
    rApp->mWindowWidth = 800;
    rApp->mWindowHeight = 600;
    rApp->mVirtualWidth = 480;
    rApp->mVirtualHeight = 360;
    rApp->mViewportWidth = 800;
    rApp->mViewportHeight = 600;
    // BootAllegro derives the timer period from this rate: 1/60 of a second.
    rApp->mFrameRate = 60.0f;
    rApp->rGearEventHandler = GameGearEventHandler;
    rApp->rGearTick = GameGearTimer;
    rApp->rGearRender = GameGearRender;
    // Seeds rand from the wall clock, so each run differs.
    srand((unsigned)time(nullptr));
}

// Sends standard error to the file. The file is opened before anything is swapped, so a path
// that cannot be written leaves the log where it was instead of losing it.
static void RedirectStandardError(const char *pPath)
{
    // O_TRUNC empties an existing log. A new file is created with mode 0644.
    int tFile = open(pPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if(tFile < 0)
    {
        fprintf(stderr, "ParseCommandLine warning, cannot open %s for writing. The log stays on standard error.\n", pPath);
        return;
    }
    // Output still buffered for the old standard error is flushed there before descriptor 2 is
    // replaced. The extra descriptor is closed, and the stream is made unbuffered so each line
    // reaches the file at once.
    fflush(stderr);
    dup2(tFile, STDERR_FILENO);
    close(tFile);
    setvbuf(stderr, nullptr, _IONBF, 0);
}

void ParseCommandLine(int pArgc, char **pArgv)
{
    if(pArgc < 1 || !pArgv) return;
    Application *rApp = &xApplication;
    // The first word is kept as the program path.
    ResetString(&rApp->mProgramPath, pArgv[0]);

    // A switch's value word is not skipped: it is tested against the switches in its own turn.
    // Only a word that is neither a switch nor a value is unknown.
    bool tIsValue = false;
    for(int i = 1; i < pArgc; i++)
    {
        const char *rWord = pArgv[i];
        bool tWasValue = tIsValue;
        tIsValue = false;
        if(!rWord) continue;
        // A value exists only when a next word is present and not null.
        bool tHasValue = (i + 1 < pArgc) && pArgv[i + 1];
        // For "-skipto -logfps", "-logfps" becomes the level name and is also tested in its own
        // turn, so it turns on FPS logging too. For "-skipto Level1", "Level1" matches nothing but
        // tWasValue silences the warning.
        if((!strcmp(rWord, "-redirect") || !strcmp(rWord, "-skipto")) && tHasValue) tIsValue = true;

        if(!strcmp(rWord, "-startupdebug")) rApp->mStartupDebug = 1;
        else if(!strcmp(rWord, "-redirect") && tHasValue) RedirectStandardError(pArgv[i + 1]);
        else if(!strcmp(rWord, "-blockaudio")) xBlockAllAudio = 1;
        else if(!strcmp(rWord, "-blockmusic")) xBlockMusic = 1;
        else if(!strcmp(rWord, "-blocksound")) xBlockSound = 1;
        else if(!strcmp(rWord, "-bootjoystick")) rApp->mBootJoystick = 1;
        else if(!strcmp(rWord, "-skipto") && tHasValue)
        {
            rApp->mSkipTo = 1;
            ResetString(&rApp->mSkipToLevel, pArgv[i + 1]);
            fprintf(stderr, "Skipping to level %s\n", rApp->mSkipToLevel);
        }
        else if(!strcmp(rWord, "-plinkard")) rApp->mToolLinkRequest = 1;
        else if(!strcmp(rWord, "-logfps")) rApp->mLogFPS = 1;
        else if(!tWasValue && strcmp(rWord, "-redirect") && strcmp(rWord, "-skipto"))
        {
            fprintf(stderr, "ParseCommandLine warning, unknown argument %s ignored.\n", rWord);
        }
    }
}

// Closes the boot's trace section and says which step failed.
static bool BootAllegroFailed(const char *pStep)
{
    // Closes the trace section opened by BootAllegro's PushPrint, so every failure exit leaves the
    // section closed.
    Debug::PopPrintState();
    fprintf(stderr, "BootAllegro error, could not %s.\n", pStep);
    return false;
}

bool BootAllegro()
{
    Application *rApp = &xApplication;
    // The flag stays 1 until every step has succeeded, so any early return leaves the boot marked
    // as failed.
    rApp->mQuitFlag = 1;
    Debug::PushPrint(rApp->mStartupDebug, "[Initializing Allegro]\n");

    InstallWindowSystemErrorHandler();
    // atexit is handed to Allegro as its exit-registration function.
    if(!al_install_system(ALLEGRO_VERSION_INT, atexit)) return BootAllegroFailed("install the Allegro system");
    if(!al_init_font_addon()) return BootAllegroFailed("initialise the font addon");
    if(!al_init_image_addon()) return BootAllegroFailed("initialise the image addon");
    if(!al_init_ttf_addon()) return BootAllegroFailed("initialise the TTF addon");
    if(!al_init_primitives_addon()) return BootAllegroFailed("initialise the primitives addon");
    Debug::Print("Booted Addons\n");

    if(!al_install_keyboard()) return BootAllegroFailed("install the keyboard");
    Debug::Print("Booted Keyboard\n");
    if(!al_install_mouse()) return BootAllegroFailed("install the mouse");
    Debug::Print("Booted Mouse\n");
    if(!al_install_joystick()) return BootAllegroFailed("install the joystick subsystem");
    Debug::Print("Booted Joystick\n");

    rApp->mEventQueue = al_create_event_queue();
    if(!rApp->mEventQueue) return BootAllegroFailed("create the event queue");
    Debug::Print("Booted Event Queue\n");

    // A period of 1/mFrameRate: about 0.0167 s at 60 frames per second.
    rApp->mTimer = al_create_timer(1.0 / rApp->mFrameRate);
    if(!rApp->mTimer) return BootAllegroFailed("create the timer");
    Debug::Print("Booted Timer with FPS %f\n", rApp->mFrameRate);

    // Event waits that use this timeout give up after 0.06 s.
    al_init_timeout(&rApp->mEventTimeout, 0.06);
    rApp->mQuitFlag = 0;
    Debug::PopPrint("[Allegro] Finished init\n");
    return true;
}

bool BootManagers()
{
    Application *rApp = &xApplication;
    Debug::PushPrint(rApp->mStartupDebug, "[Begin Manager Boot]\n");

    rApp->mLumpManager = new CorvelLumpManager();
    rApp->mLuaManager = new LuaManager();
    // The bindings are registered before any script runs, so Bootstrap.lua can already call them.
    RegisterLuaBindings(rApp->mLuaManager->GetState());

    rApp->mLuaManager->ExecuteFile("Bootstrap.lua");
    Debug::Print("Lua Manager\n");
    rApp->mLuaManager->ExecuteFile("Data/Scripts/SetupFuncs.lua");
    Debug::Print("Lua Defaults\n");

    rApp->mControlManager = new ControlManager();
    rApp->mControlManager->BootDefaults();
    Debug::Print("Control Manager\n");

    rApp->mOptionsManager = new OptionsManager();
    // Console commands are registered once the options manager exists.
    LuaManager::RegisterConsoleCommands();
    Debug::Print("Options Manager\n");

    // The configuration always comes from disk, even when an earlier script switched to a pack.
    rApp->mLuaManager->SetLoadFromDiskFlag(1);
    rApp->mLuaManager->ExecuteFile("Configuration.lua");
    // The options are applied after Configuration.lua has set them.
    rApp->mOptionsManager->ApplyOptions();
    Debug::Print("Configuration.lua\n");

    rApp->mDisplayManager = new DisplayManager();
    // A nonzero quit flag at this point means creating the display failed. Boot stops here and
    // closes its trace section.
    if(rApp->mQuitFlag)
    {
        Debug::PopPrintState();
        return false;
    }
    Debug::Print("Display Created\n");

    // The GL entry points are loaded after the display exists and before the shaders that use them
    // are built.
    LoadGLEntryPoints();
    BootShaders();
    Debug::Print("Wrangle completed\n");

    rApp->mLoadingScreen = new LoadingScreen();
    rApp->mLoadingScreen->Boot();
    // The loading screen is prepared for LOADING_BOOT_STEPS steps. LoadInterrupt is called after
    // each later group of steps.
    rApp->mLoadingScreen->Begin(LOADING_BOOT_STEPS);
    Debug::Print("Created LoadInterrupt\n");

    rApp->mDataLibrary = new DataLibrary();
    LoadInterrupt();
    Debug::Print("Created DataLibrary\n");

    rApp->mAudioManager = new AudioManager();
    rApp->mCameraManager = new CameraManager();
    rApp->mEntityManager = new EntityManager();
    // The special lists are created before the player.
    rApp->mEntityManager->CreateSpecialLists();
    rApp->mEntityManager->CreatePlayer();
    rApp->mMapManager = new MapManager();
    rApp->mSocketManager = new SocketManager();
    rApp->mTransitionManager = new TransitionManager();
    rApp->mSpawnManager = new SpawnManager();
    // The presets are built into the spawn manager as soon as it exists.
    EnemyPresets::Build(rApp->mSpawnManager);
    LoadInterrupt();
    Debug::Print("Created misc Managers\n");
    rApp->mGlobalConsole = new VirtualConsole();
    rApp->mGUI = new GUI();
    // The boss health bar reads health through Enemy::ReadHealthOf.
    GUISBossHealthBar::SetHealthReader(Enemy::ReadHealthOf);
    Debug::Print("Created GUI\n");
    Debug::PopPrint("[Complete Manager Boot]\n");
    return true;
}

void RegisterEventSources(ALLEGRO_EVENT_QUEUE *pQueue)
{
    if(!pQueue) return;
    Application *rApp = &xApplication;
    // The display and the timer are registered only if they were created. Keyboard, mouse and
    // joystick are always registered.
    if(rApp->mDisplay) al_register_event_source(pQueue, al_get_display_event_source(rApp->mDisplay));
    if(rApp->mTimer) al_register_event_source(pQueue, al_get_timer_event_source(rApp->mTimer));
    al_register_event_source(pQueue, al_get_keyboard_event_source());
    al_register_event_source(pQueue, al_get_mouse_event_source());
    al_register_event_source(pQueue, al_get_joystick_event_source());
    // The quit watcher is attached to the same queue. CleanMemory detaches it before destroying
    // that queue.
    AttachQuitWatcher(pQueue);
}

void LoadResources()
{
    Debug::PushPrintTag("Debug_LoadResources", "[Loading Resources]\n");
    LuaManager *rLuaManager = LuaManager::Fetch();
    // The start-up script loads most of the game's pictures; workers decode ahead of it.
    StartPngPrefetch();
    // Without a Lua manager nothing is loaded, but the prefetch is still stopped.
    if(rLuaManager) rLuaManager->ExecuteFile("Data/Scripts/Startup.lua");
    StopPngPrefetch();
    Debug::PopPrint("[Done Loading Resources]\n");
}

// The icon is read by the game's own PNG reader, like every other picture. Allegro's loader
// left a half-made bitmap of a damaged file on the display, and the display's destruction then
// spun for ever converting it.
static void SetTrayIcon(ALLEGRO_DISPLAY *pDisplay)
{
    const char *cIconPath = "Data/Graphics/Icon.png";
    PngBuffer tPixels = {nullptr, 0};
    int32_t tWidth = 0;
    int32_t tHeight = 0;
    ALLEGRO_BITMAP *nIcon = nullptr;
    // On a successful decode, a memory bitmap in the same ABGR 8888 byte order is made to receive
    // the pixels.
    if(DecodePngFile(cIconPath, &tPixels, &tWidth, &tHeight) == PNG_DECODED)
    {
        int tOldFormat = al_get_new_bitmap_format();
        int tOldFlags = al_get_new_bitmap_flags();
        al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        nIcon = al_create_bitmap(tWidth, tHeight);
        // The previous new-bitmap format and flags are restored, so bitmaps made later are not
        // affected.
        al_set_new_bitmap_format(tOldFormat);
        al_set_new_bitmap_flags(tOldFlags);
    }
    ALLEGRO_LOCKED_REGION *rLocked = nIcon ? al_lock_bitmap(nIcon, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY) : nullptr;
    if(rLocked)
    {
        // Four bytes per pixel, copied row by row because the locked pitch need not equal the row
        // width: a 32-pixel-wide icon copies 128 bytes into each pitch step.
        const size_t tRowBytes = (size_t)tWidth * 4;
        for(int32_t y = 0; y < tHeight; y ++)
        {
            memcpy((uint8_t *)rLocked->data + (ptrdiff_t)y * rLocked->pitch, tPixels.mData + tRowBytes * y, tRowBytes);
        }
        al_unlock_bitmap(nIcon);
        al_set_display_icon(pDisplay, nIcon);
    }
    else if(access(cIconPath, F_OK) != 0)
    {
        fprintf(stderr, "Error, %s not found, cannot set the Tray Icon.\n", cIconPath);
    }
    else
    {
        fprintf(stderr, "Error, %s cannot be read, cannot set the Tray Icon.\n", cIconPath);
    }
    // The window manager keeps its own copy of the icon.
    if(nIcon) al_destroy_bitmap(nIcon);
    // The pixel buffer is freed on every path; it starts null, so a failed decode frees nothing it
    // does not own.
    FreePngBuffer(&tPixels);
}

void PostProcess()
{
    Application *rApp = &xApplication;
    Debug::PushPrint(1, "[Post Process] Begin\n");

    if(rApp->mDisplay) SetTrayIcon(rApp->mDisplay);
    LoadInterrupt();
    Debug::Print("Set icon\n");

    StartFreeType();
    Debug::Print("Booted icon\n");

    // The font passes through the holder first. It is added to the library only if it loaded and
    // the library exists, and the library then owns it through DeleteFont.
    SetSystemFont(Font::LoadFreeType("Data/TransRobot.ttf"));
    DataLibrary *rLibrary = DataLibrary::Fetch();
    if(rApp->rSystemFont && rLibrary)
    {
        rLibrary->AddPath("Root/Fonts/All/All/");
        rLibrary->AddEntry("Root/Fonts/All/All/SystemFont", rApp->rSystemFont, DeleteFont, DL_KIND_FONT);
    }
    Debug::Print("Set system font\n");
    // The GUI's default objects are created after the system font is set.
    if(rApp->mGUI) rApp->mGUI->CreateDefaultObjects();
    Debug::Print("Created default objects\n");

    ProgramStatusReport();

    Debug::PushPrintTag("Debug_ExtensiveJoystick", "[Joystick Post] Begin\n");
    // The first joystick, or null when none is connected.
    rApp->rJoystick = al_get_num_joysticks() > 0 ? al_get_joystick(0) : nullptr;
    Debug::Print("Joystick address is %p\n", (void *)rApp->rJoystick);
    Debug::PopPrint("[Joystick Post] Complete\n");

    Debug::Print("Booted spawn presets\n");
    if(rApp->mLoadingScreen) rApp->mLoadingScreen->PrintReport();
    Debug::Print("Printed loading report\n");

    if(!rApp->mSkipTo)
    {
        ActivateTitleGear();
        Debug::Print("Shifted to title screen\n");
    }
    else
    {
        char tPath[512];
        // The level name becomes a map path: "Level1" gives "Data/Maps/Level1.slf". The file is
        // only opened to test that it exists, and LoadMapFile is given the bare name.
        snprintf(tPath, sizeof(tPath), "Data/Maps/%s.slf", rApp->mSkipToLevel ? rApp->mSkipToLevel : "");
        FILE *fCheck = fopen(tPath, "rb");
        if(fCheck)
        {
            fclose(fCheck);
            ActivateGameGear();
            if(rApp->mMapManager) rApp->mMapManager->LoadMapFile(rApp->mSkipToLevel);
        }
        else
        {
            fprintf(stderr, "WARNING:  File %s not found.  Going to level select.\n", rApp->mSkipToLevel ? rApp->mSkipToLevel : "");
            // A missing map sends the game to level select instead of failing.
            ActivateLevelSelectGear();
        }
    }

    if(rApp->mToolLinkRequest)
    {
        // The request is cleared before it is made, so it runs once.
        rApp->mToolLinkRequest = 0;
        if(rApp->mSocketManager) rApp->mSocketManager->RequestToolLink();
    }

    Debug::PopPrint("[Post Process] Complete\n");
}

void RegisterLuaBindings(lua_State *L)
{
    if(!L) return;
    RegisterCorvelAnimationLua(L);
    RegisterCameraLua(L);
    RegisterProjLua(L);
    RegisterRootSpriteLua(L);
    RegisterDataListLua(L);
    RegisterRootEntityLua(L);
    RegisterLadderZoneLua(L);
    RegisterCheckpointLua(L);
    RegisterDoorLua(L);
    RegisterMovingContainerLua(L);
    RegisterDamageZoneLua(L);
    RegisterSlipZoneLua(L);
    RegisterPushZoneLua(L);
    RegisterSlideZoneLua(L);
    RegisterBitmapLua(L);
    RegisterFileSystemScannerLua(L);
    RegisterGUILua(L);
    RegisterDataLibraryLua(L);
    RegisterAudioManagerLua(L);
    RegisterAudioPackageLua(L);
    CameraManager::RegisterLua(L);
    RegisterControlManagerLua(L);
    RegisterDebugLua(L);
    RegisterDisplayManagerLua(L);
    EntityManager::RegisterLua(L);
    MapManager::RegisterLua(L);
    RegisterMapBGMLua(L);
    RegisterCorvelLumpManagerLua(L);
    TransitionManager::RegisterLua(L);
    RegisterOptionsManagerLua(L);
    RegisterPlayerLua(L);
    ZoneTrigger::RegisterLuaFunctions(L);
    RegisterEnemyLua(L);
    RegisterEnemyHitboxLua(L);
    RegisterAIMovementLua(L);
    RegisterAIAttackLua(L);
    ProxyTrigger::RegisterLuaFunctions(L);
    SpawnManager::RegisterLua(L);
    // Dialogue scripts print into the on-screen console and offer decisions through these.
    VirtualConsole::RegisterLua(L);
}

void UpdateFPS(FrameRecord *pFrame)
{
    // Measures against Allegro's clock. UpdateFPSAt takes the time as a parameter so it can be
    // driven without that clock.
    UpdateFPSAt(pFrame, al_get_time());
}

void UpdateFPSAt(FrameRecord *pFrame, double pNow)
{
    if(!pFrame) return;
    Application *rApp = &xApplication;
    // The check time is recorded on every call. Once a full second has passed since the sample
    // began, the rate is the frames counted divided by the time elapsed: 61 frames over 1.02 s
    // gives about 59.8.
    pFrame->mLastCheck = pNow;
    double tElapsed = pNow - pFrame->mSampleStart;
    if(tElapsed >= 1.0)
    {
        rApp->mMeasuredFrameRate = (float)(pFrame->mFramesCounted / tElapsed);
        if(rApp->mLogFPS) fprintf(stderr, "FPS: %f\n", rApp->mMeasuredFrameRate);
        // The count restarts at 0, and the increment below then counts this call as the first
        // frame of the new sample.
        pFrame->mFramesCounted = 0;
        pFrame->mSampleStart = pNow;
    }
    pFrame->mFramesCounted++;
}

// Shutdown leaves no manager pointer behind, so nothing reaches a deleted manager late.
template<typename T> static void DeleteAndClear(T *&pSlot)
{
    delete pSlot;
    pSlot = nullptr;
}

void CleanMemory()
{
    Application *rApp = &xApplication;
    Debug::PushPrint(rApp->mStartupDebug, "[Clean Memory] Begin\n");

    // The loading screen and the entity manager go first, and the Lua manager follows the spawn
    // manager.
    DeleteAndClear(rApp->mLoadingScreen);
    DeleteAndClear(rApp->mEntityManager);
    DeleteAndClear(rApp->mSpawnManager);
    DeleteAndClear(rApp->mLuaManager);
    // Console commands are cleared right after the Lua manager is deleted.
    ClearConsoleCommands();
    DeleteAndClear(rApp->mSocketManager);
    DeleteAndClear(rApp->mCameraManager);
    DeleteAndClear(rApp->mDisplayManager);
    DeleteAndClear(rApp->mControlManager);
    DeleteAndClear(rApp->mOptionsManager);
    DeleteAndClear(rApp->mAudioManager);
    DeleteAndClear(rApp->mMapManager);
    DeleteAndClear(rApp->mGUI);
    // After the GUI, whose console object only shows it.
    DeleteAndClear(rApp->mGlobalConsole);
    // The system font is one of the library's entries, so it goes with the library.
    DeleteAndClear(rApp->mDataLibrary);
    // The pointer is cleared here as well, so it never names the deleted font.
    rApp->rSystemFont = nullptr;
    // Last of the managers, while the display still lives: it may hold a captured frame.
    DeleteAndClear(rApp->mTransitionManager);
    ReleaseDrawingLists();

    // The timer is destroyed first. The quit watcher is then detached from the queue before the
    // queue is destroyed, and the display goes last of the Allegro objects.
    if(rApp->mTimer) al_destroy_timer(rApp->mTimer);
    rApp->mTimer = nullptr;
    AttachQuitWatcher(nullptr);
    if(rApp->mEventQueue) al_destroy_event_queue(rApp->mEventQueue);
    rApp->mEventQueue = nullptr;
    if(rApp->mDisplay) al_destroy_display(rApp->mDisplay);
    rApp->mDisplay = nullptr;

    // The scanner stack made by InitApplicationDefaults is the last thing deleted.
    DeleteAndClear(rApp->mScannerStack);
    Debug::PopPrint("[Clean Memory] Done\n");
}
