-- Gloomwing: when its last flight is over, it waits 30 ticks and flies at Kestra's position of
-- that moment, 1.5 units a tick, in two legs: down to the line of her shot, about 45 units out
-- on its own side of her, then level at her for at most 80 ticks. Flying straight at her from
-- above, it would strike the top of her box while still over her shot, and break off there: a
-- standing shot could never reach it. Its 16-unit box, 10 units below the top of hers, takes in
-- the 9-unit band her shots fly along, standing, running or jumping.
-- Once it has touched her it breaks off at once, up and away from her for 40 ticks, so it
-- never settles on her: she sees it and can shoot it before it comes again.
local sSide = fnEnemySideOfPlayer()
local bTouched = Enemy_GetProperty("HitPlayer")
local fX, fY = Enemy_GetProperty("Position")
Enemy_PushPropertyAsActiveObject("AIMovementHandler")
if bTouched then
    local fAway = sSide == "Left" and 80 or -80
    AIMovementHandler_ClearAllMovements()
    AIMovementHandler_AddMovement("AIR_MOVEMENT")
    AIMovementHandler_SetProperty("DestinationPosition", fX + fAway, fY - 56)
    AIMovementHandler_SetProperty("Speed", 2, 1.4)
    AIMovementHandler_SetProperty("DurationToMove", 40)
    AIMovementHandler_SetProperty("AnimationIndex", 0)
    AIMovementHandler_SetProperty("AnimationDirectionFacing", sSide == "Left" and "Right" or "Left")
elseif AIMovementHandler_IsDoneMoving() then
    local _, fHerY = Player_GetPosition()
    local fHerX = Player_GetCenter() - 10
    local fLineY = fHerY + 10
    local fOutX = sSide == "Left" and fHerX + 64 or fHerX - 64
    AIMovementHandler_ClearAllMovements()
    AIMovementHandler_AddMovement("AIR_MOVEMENT")
    AIMovementHandler_SetProperty("DestinationPosition", fOutX, fLineY)
    AIMovementHandler_SetProperty("Speed", 1.5, 1.5)
    AIMovementHandler_SetProperty("DelayBeforeMoving", 30)
    AIMovementHandler_SetProperty("DurationToMove", 240)
    AIMovementHandler_SetProperty("AnimationIndex", 0)
    AIMovementHandler_SetProperty("AnimationDirectionFacing", sSide)
    AIMovementHandler_AddMovement("AIR_MOVEMENT")
    AIMovementHandler_SetProperty("DestinationPosition", fHerX, fLineY)
    AIMovementHandler_SetProperty("Speed", 1.5, 1.5)
    AIMovementHandler_SetProperty("DurationToMove", 80)
    AIMovementHandler_SetProperty("AnimationIndex", 0)
    AIMovementHandler_SetProperty("AnimationDirectionFacing", sSide)
end
DL_PopActiveEntity()
