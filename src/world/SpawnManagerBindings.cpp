/*
 * Exposes spawn-point creation and clearing to Lua scripts. SpawnManager_AddSpawn dispatches its
 * one string argument through the cSpawnKinds table, whose entry builds a point, hands it to the
 * manager and makes it the data library's active object for the script's following calls.
 * SpawnManager_AddSpawnAuto builds a point from a named preset at a given place.
 * SpawnManager_Clear asks the manager to clear its points.
 */
#include "world/SpawnManager.h"

#include <cstdio>

#include "core/LuaBindingHelpers.h"
#include "core/LuaPropertyTable.h"
#include "core/data/DataLibrary.h"
#include "world/ProxyTrigger.h"

// The spawn points a script can add; the new point becomes active for the calls that follow.
static const LuaProperty<SpawnManager> cSpawnKinds[] = {
    {"EnemySpawnPoint", 1, nullptr,
     [](lua_State *L, SpawnManager *pSpawns, int) {
         // The manager owns the point once AddSpawnPoint takes it; the caller's script place is
         // stored so later reports can name where it was made.
         EnemySpawnTrigger *nPoint = new EnemySpawnTrigger();
         nPoint->SetName("EnemySpawnPoint");
         char tPlace[600];
         LuaCallerPlace(L, tPlace, sizeof(tPlace));
         nPoint->SetMadeAt(tPlace);
         pSpawns->AddSpawnPoint(nPoint);
         DataLibrary::Fetch()->SetActiveObjectDirect(nPoint);
         return 0;
     }},
    {nullptr, 0, nullptr, nullptr},
};

static int SpawnManager_AddSpawn(lua_State *L)
{
    DataLibrary *rLibrary = DataLibrary::Fetch();
    // The previous active object is pushed and cleared before the arguments are checked, so even a
    // rejected call leaves nothing active for later calls to change.
    if(rLibrary) rLibrary->PushAndClearActive();
    if(lua_gettop(L) != 1 || !LuaArgIsString(L, 1)) return LuaArgListError("SpawnManager_AddSpawn");
    SpawnManager *rSpawns = SpawnManager::Get();
    if(!rSpawns || !rLibrary) return 0;
    return LuaCallProperty(L, "SpawnManager_AddSpawn", cSpawnKinds, rSpawns);
}

static int SpawnManager_AddSpawnAuto(lua_State *L)
{
    if(lua_gettop(L) != 4 || !LuaArgIsString(L, 1) || !LuaArgIsString(L, 2) || !LuaArgsAreNumbers(L, 3, 4))
    {
        return LuaArgListError("SpawnManager_AddSpawnAuto");
    }
    SpawnManager *rSpawns = SpawnManager::Get();
    if(!rSpawns) return 0;
    const char *rPreset = LuaArgString(L, 1, "");
    const char *rName = LuaArgString(L, 2, "");
    EnemySpawnTrigger *nPoint = new EnemySpawnTrigger();
    nPoint->SetName(rName);
    // Arguments are preset name, spawn name, x and y; the point is only added if the preset is
    // found.
    if(!rSpawns->ConfigureFromPreset(rPreset, nPoint, rName, LuaArgFloat(L, 3, 0.0f), LuaArgFloat(L, 4, 0.0f)))
    {
        // The point was never handed to the manager, so it is freed here.
        delete nPoint;
        fprintf(stderr, "SpawnManager_AddSpawnAuto:  Error, no preset %s\n", rPreset);
        char tPlace[600], tUnknown[200];
        LuaCallerPlace(L, tPlace, sizeof(tPlace));
        EnemyPresets::DescribeUnknown(rPreset, tUnknown, sizeof(tUnknown));
        fprintf(stderr, "SpawnManager_AddSpawnAuto: %s: %s names %s, so it spawns nothing\n", tPlace, rName, tUnknown);
        return 0;
    }
    rSpawns->AddSpawnPoint(nPoint);
    return 0;
}

// Takes no arguments and returns none.
static int SpawnManager_Clear(lua_State *)
{
    SpawnManager *rSpawns = SpawnManager::Get();
    if(rSpawns) rSpawns->Clear();
    return 0;
}

static const luaL_Reg cSpawnBindings[] = {
    {"SpawnManager_AddSpawn", SpawnManager_AddSpawn},
    {"SpawnManager_AddSpawnAuto", SpawnManager_AddSpawnAuto},
    {"SpawnManager_Clear", SpawnManager_Clear},
    {nullptr, nullptr},
};

void SpawnManager::RegisterLua(lua_State *L)
{
    RegisterLuaFunctions(L, cSpawnBindings);
}
