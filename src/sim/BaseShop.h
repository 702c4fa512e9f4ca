#pragma once

class Battle;

// What a pilot buys in a base with the unit's points: reloads, repairs, another bullet kind,
// skill uses, another vehicle and reinforcements. The plug list's line 0 is the vehicle itself
// and line i ≥ 1 the plug slot i − 1. Every deal returns the price that the sortie countdown
// grows by (kSortieMsPerPoint each point), refunds included; 0 when nothing was asked for.
// Where points fall short, reloads, repairs and bullet changes sell the share they buy for
// all of them; points at or below 0 (friendly fire can leave a pilot owing) buy no share.

constexpr int kSortieMsPerPoint = 5;
constexpr int kMaxSkillUses = 99;

// Prices: the missing shots of the slot's magazine at its bullet's `point`; the missing
// durability of the vehicle (line 0) or of a plug at the vehicle's `pointmultiplier`.
float reloadCost(const Battle &battle, int unit, int slot);
float repairCost(const Battle &battle, int unit, int line);
// Over every plug; the repair sum includes the vehicle.
float totalReloadCost(const Battle &battle, int unit);
float totalRepairCost(const Battle &battle, int unit);

// One slot reloaded or one line repaired: wholly when the points cover it, otherwise the part
// the points buy (shots rounded down) for all the points.
float fillPlug(Battle &battle, int unit, int slot);
float fixLine(Battle &battle, int unit, int line);
// Everything at once or nothing: the price still counts towards the countdown when refused.
float fillAll(Battle &battle, int unit);
float fixAll(Battle &battle, int unit);

// The price of loading the slot with the plug's `choice`-th bullet kind: a full magazine of
// it less what the shots now loaded are worth (negative when the change pays back).
float bulletChangeCost(const Battle &battle, int unit, int slot, int choice);
// Loads that kind: a full magazine when the points cover the price, otherwise the share of a
// magazine the points buy. A plug that becomes another plug with that kind is changed.
float changeBullet(Battle &battle, int unit, int slot, int choice);

// One more use of the vehicle's skill slot (below kMaxSkillUses, when the points cover the
// skill's `point`), or one less with its price paid back.
float buySkill(Battle &battle, int unit, int skillSlot);
float refundSkill(Battle &battle, int unit, int skillSlot);

// The price of the pilot's `choice`-th vehicle: its `durability` × `pointmultiplier`.
float vehiclePrice(const Battle &battle, int unit, int choice);
// The unit replaced by that vehicle when the points cover it: the new unit (which has paid),
// or −1. `price` gets what the countdown grows by.
int buyVehicle(Battle &battle, int unit, int choice, float *price);
// The pilot's escort called anew for its `callpoint`, when the points cover it.
float callReinforcements(Battle &battle, int unit);
