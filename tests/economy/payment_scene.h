/*
 * Holds raw JSON strings, each with one or more scene objects, separated by commas but without
 * enclosing brackets. A test joins the pieces with commas inside an "objects" array, writes the
 * result as a scene file and loads it, so a piece must neither start nor end with a comma. The
 * "ref" values are paths from a root object's name down through its children, so renaming or
 * moving an object means changing the refs to it too.
 */
#pragma once
// A region's money side as a scene lays it out: the notification panel with
// its card, the revenue panel, the fleet source, the cargo icons and a power
// station whose payment point counts towards a region statistic.
namespace economytest {

// Message and Card start inactive and the cash source has playOnAwake off, so a test that finds a
// popup shown or the sound playing knows that a notification caused it. The odd spellings in the
// field keys match the component's member names.
inline constexpr const char* kNotificationObjects = R"(
  {"name": "Notifications", "components": [
    {"type": "InGameNotificationUI", "fields": {
      "objMessage": {"ref": "Notifications/Message"},
      "txtTitle": {"ref": "Notifications/Message/Title"},
      "txtMessage": {"ref": "Notifications/Message/Body"},
      "sfx_cash": {"ref": "Notifications/Cash"},
      "cd_panel": {"ref": "Notifications/Card"},
      "cd_txtCargp": {"ref": "Notifications/Card/Cargo"},
      "cd_txtDestination": {"ref": "Notifications/Card/Destination"},
      "cd_txtPayout": {"ref": "Notifications/Card/Payout"},
      "cd_txtDelieverd": {"ref": "Notifications/Card/Delivered"},
      "cd_imgCargo": {"ref": "Notifications/Card/Icon"}}}],
   "children": [
     {"name": "Message", "active": false, "children": [
       {"name": "Title", "components": [{"type": "UI.Text"}]},
       {"name": "Body", "components": [{"type": "UI.Text"}]}]},
     {"name": "Card", "active": false, "children": [
       {"name": "Cargo", "components": [{"type": "UI.Text"}]},
       {"name": "Destination", "components": [{"type": "UI.Text"}]},
       {"name": "Payout", "components": [{"type": "UI.Text"}]},
       {"name": "Delivered", "components": [{"type": "UI.Text"}]},
       {"name": "Icon", "components": [{"type": "UI.RawImage"}]}]},
     {"name": "Cash", "components": [{"type": "Audio.AudioSource", "fields": {"playOnAwake": false}}]}]})";

inline constexpr const char* kSessionObject = R"(
  {"name": "Session", "components": [
    {"type": "InGameFinancials_Session", "fields": {
      "txtBalance": {"ref": "Session/Balance"}, "txtTodays": {"ref": "Session/Todays"}}}],
   "children": [
     {"name": "Balance", "components": [{"type": "UI.Text"}]},
     {"name": "Todays", "components": [{"type": "UI.Text"}]}]})";

// Power Station and Siding set no pricePerTon and get the default, which pays 4000 for 40 t;
// Second Unloader sets 250. The two collectors share regionName and prefID, so both count into one
// statistic. Siding has no collector, for deliveries that touch no statistic.
inline constexpr const char* kStationObjects = R"(
  {"name": "Icons", "components": [{"type": "Ostrevan.Kestrune.CargoTypesIcons", "fields": {
    "icons": [{"type": "Coal", "icon": "icons/coal"}, {"type": "Gravel", "icon": "icons/gravel"}]}}]},
  {"name": "Fleet", "components": [{"type": "Ostrevan.Kestrune.InGameTrainBuilderSource"}]},
  {"name": "Power Station", "components": [
    {"type": "FactoryInfo", "fields": {"factoryName": "Kestrune Power Station", "import": true,
                                       "importCargoType": "Coal"}},
    {"type": "InGameFinancialsCargoReciever", "fields": {
      "inGameDataCollector": {"ref": "Power Station/Stats"}, "factoryInfo": {"ref": "Power Station"}}}],
   "children": [
     {"name": "Stats", "components": [{"type": "QVR_InGameDataCollector", "fields": {
       "regionName": "Kestrune", "prefID": "CoalDelivered"}}]}]},
  {"name": "Second Unloader", "components": [
    {"type": "InGameFinancialsCargoReciever", "fields": {
      "pricePerTon": 250, "inGameDataCollector": {"ref": "Second Unloader/Stats"}}}],
   "children": [
     {"name": "Stats", "components": [{"type": "QVR_InGameDataCollector", "fields": {
       "regionName": "Kestrune", "prefID": "CoalDelivered"}}]}]},
  {"name": "Siding", "components": [{"type": "InGameFinancialsCargoReciever"}]})";

}  // namespace economytest
