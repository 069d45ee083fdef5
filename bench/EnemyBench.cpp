#include "actors/AIAttack.h"
#include "actors/AIMovement.h"
#include "actors/Enemy.h"
#include "actors/EnemyHealth.h"
#include "core/Application.h"
#include "core/LuaManager.h"
#include "core/data/DataLibrary.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/RootProjectile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

void RegisterLuaBindings(lua_State *L);

namespace
{
    // The enemies stand in rows of 100, 32 units apart, on a map of 3,300 units square that ten
    // thousand of them fill. A camera frames all of it, so every enemy takes the damage intake
    // of one in view (one out of view skips it) and none despawns.
    const int32_t cRowLength = 100;
    const float cSpacing = 32.0f;
    const float cMapMargin = 20.0f;
    const int32_t cMapSize = 3300;

    // Each enemy flies back and forth between two points and keeps one lemon attack queued
    // (30 ticks before the shot, 30 after), so every tick moves them all and some fire; the
    // shots (spits like the sample game's, which skip the interception sweep) are fast enough to
    // leave the view in their first tick and be destroyed, so that as many are in flight in
    // the first ticks as later. For the same reason the first shots are spread over a cycle.
    const int32_t cCycleTicks = 60;
    void ArmEnemy(Enemy *pEnemy, float pX, float pY)
    {
        AIMovementHandler *rMoves = pEnemy->GetMovementHandler();
        rMoves->AddMovement(AIMOVE_AIR);
        rMoves->GetLastMovement()->SetDestinationPosition(pX + 40.0f, pY);
        rMoves->GetLastMovement()->SetSpeed(1.0f, 1.0f);
        rMoves->AddMovement(AIMOVE_AIR);
        rMoves->GetLastMovement()->SetDestinationPosition(pX, pY);
        rMoves->GetLastMovement()->SetSpeed(1.0f, 1.0f);
        rMoves->SetLoopMovements(1);
    }

    void Reload(Enemy *pEnemy, int32_t pDelayBefore)
    {
        AIAttackHandler *rAttacks = pEnemy->GetAttackHandler();
        if(!rAttacks->IsDoneCreatingAttacks()) return;
        rAttacks->CreateAttack(AIATTACK_LEMON);
        rAttacks->GetLastAttack()->SetDelayBeforeCreatingAttack(pDelayBefore);
        rAttacks->GetLastAttack()->SetDelayAfterCreatingAttack(cCycleTicks / 2);
        rAttacks->GetLastAttack()->SetDamage(1);
        RootProjectile *rShot = static_cast<AILemonAttack *>(rAttacks->GetLastAttack())->GetProjectile();
        rShot->SetSpeeds(-(float)cMapSize, 0.0f);
        rShot->SetImmuneToInterception(1);
    }
}

// One entity-manager tick with n live enemies, each running its (empty) logic script, its
// movement queue, its attack queue and its damage intake; the second argument 0 leaves the
// attack queues empty, to show what the shots cost.
static void BM_EnemyTick(benchmark::State &pState)
{
    Application tSaved = *GetApplication();
    Application *rApp = GetApplication();
    rApp->mDataLibrary = new DataLibrary();
    rApp->mLuaManager = new LuaManager();
    RegisterLuaBindings(rApp->mLuaManager->GetState());
    rApp->mEntityManager = new EntityManager();
    rApp->mEntityManager->CreateSpecialLists();
    rApp->mCameraManager = new CameraManager();
    rApp->mCameraManager->AddCamera("BenchMap", 0, 0, cMapSize, cMapSize);
    rApp->mCameraManager->SetActiveCamera("BenchMap");
    rApp->mMapManager = nullptr;
    rApp->mAudioManager = nullptr;
    rApp->mGUI = nullptr;

    char tLogic[] = "/tmp/corvel_enemy_benchXXXXXX";
    int tFile = mkstemp(tLogic);
    if(tFile >= 0) close(tFile);

    const int32_t tCount = (int32_t)pState.range(0);
    Enemy **nEnemies = new Enemy *[tCount];
    for(int32_t i = 0; i < tCount; i++)
    {
        Enemy *nEnemy = new Enemy("BenchEnemy");
        rApp->mEntityManager->RegisterEntity(nEnemy->GetName(), nEnemy, DeleteRootObject);
        nEnemy->SetLogicScript(tLogic);
        nEnemy->SetBoundingBoxSize(16.0f, 16.0f);
        nEnemy->GetHealth()->SetHealth(10);
        nEnemy->SetContactDamage(1);
        const float tX = cMapMargin + (float)(i % cRowLength) * cSpacing;
        const float tY = cMapMargin + (float)(i / cRowLength) * cSpacing;
        nEnemy->SetPositionAutoCenter(tX, tY, 0.0f);
        ArmEnemy(nEnemy, tX, tY);
        if(pState.range(1)) Reload(nEnemy, 1 + i % cCycleTicks);
        nEnemies[i] = nEnemy;
    }

    for(auto _ : pState)
    {
        for(int32_t i = 0; i < tCount && pState.range(1); i++) Reload(nEnemies[i], cCycleTicks / 2);
        rApp->mEntityManager->Update();
        rApp->mEntityManager->RunTickAlways();
    }
    pState.SetItemsProcessed(pState.iterations() * tCount);

    delete[] nEnemies;
    delete rApp->mEntityManager;
    delete rApp->mCameraManager;
    delete rApp->mLuaManager;
    delete rApp->mDataLibrary;
    *rApp = tSaved;
    unlink(tLogic);
}
BENCHMARK(BM_EnemyTick)
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);
