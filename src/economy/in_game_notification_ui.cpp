/*
 * Fills the message box or the delivery card, shows it and starts a timed routine that hides both.
 * Other code reaches the panel through Instance, which is set in Awake. Both show methods go
 * through RestartHiding, so the box and the card share one timer and a new card also prolongs a
 * message that is still up.
 */
#include "economy/in_game_notification_ui.h"

#include "economy/cargo_types_icons.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"
#include "shell/unit_system.h"

using Ostrevan::Kestrune::CargoType;
using Ostrevan::Kestrune::CargoTypesIcons;

engine::Ref<InGameNotificationUI> InGameNotificationUI::Instance;

// The constant exists for its initialiser, which registers the names during static initialisation.
static const bool kNotifTypeEnum = engine::RegisterEnum<InGameNotificationUI::NotifType>(
    {{"Cash", InGameNotificationUI::NotifType::Cash}, {"Error", InGameNotificationUI::NotifType::Error}});

ENGINE_REGISTER(InGameNotificationUI) {
  using N = InGameNotificationUI;
  t.Field("hideTime", &N::hideTime)
      .Field("objMessage", &N::objMessage)
      .Field("txtTitle", &N::txtTitle)
      .Field("txtMessage", &N::txtMessage)
      .Field("sfx_cash", &N::sfx_cash)
      .Field("cd_panel", &N::cd_panel)
      .Field("cd_txtCargp", &N::cd_txtCargp)
      .Field("cd_txtDestination", &N::cd_txtDestination)
      .Field("cd_txtPayout", &N::cd_txtPayout)
      .Field("cd_txtDelieverd", &N::cd_txtDelieverd)
      .Field("cd_imgCargo", &N::cd_imgCargo);
}

namespace {

// Null labels are skipped, so a card with some parts unassigned still fills the others.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void InGameNotificationUI::Awake() { Instance = this; }

void InGameNotificationUI::ShowMessage(const std::string& _message, const std::string& _title, NotifType _sfx) {
  SetText(txtTitle, _title);
  SetText(txtMessage, _message);
  // Activated after the texts are set, so the box does not come up with the previous message.
  Show(objMessage, true);
  RestartHiding();
  // An Error message uses the same box and timer but stays silent.
  if (_sfx == NotifType::Cash) PlayCash();
}

void InGameNotificationUI::ShowCargoDelieverdMessage(CargoType _cargo, int _metricTon, const std::string& _destination,
                                                     int _payment) {
  std::string label;
  // The quantity is a head count here, so 40 reads "40 Passengers"; for freight it is a weight,
  // which UnitSystem puts into words.
  if (_cargo == CargoType::Passenger) {
    SetText(cd_txtCargp, std::to_string(_metricTon) + " Passengers");
    label = "Arrived At";
  } else {
    SetText(cd_txtCargp, UnitSystem::GetWeight(static_cast<float>(_metricTon), true, false) + " of " +
                             Ostrevan::Kestrune::CargoTypeName(_cargo));
    label = "Delivered To";
  }
  SetText(cd_txtDelieverd, std::move(label));
  if (engine::RawImage* image = cd_imgCargo.get()) {
    const CargoTypesIcons* table = CargoTypesIcons::instance.get();
    // Null both without a table and when the table has no entry for the cargo; only the missing
    // table is warned about.
    const engine::AssetRef* icon = table ? table->GetIcon(_cargo) : nullptr;
    if (!table && !warnedNoIconTable_) {
      // Once per panel: the table will not appear later in the scene.
      warnedNoIconTable_ = true;
      engine::Log::Warning("The scene has no cargo icon table; the delivery card shows no icon", this);
    }
    // Assigned even without an icon, because the empty reference clears the picture of the
    // previous card.
    image->texture = icon ? *icon : engine::AssetRef{};
  }
  SetText(cd_txtPayout, engine::text::Format(_payment, "N0"));
  SetText(cd_txtDestination, _destination);
  PlayCash();
  Show(cd_panel, true);
  RestartHiding();
}

void InGameNotificationUI::PlayCash() {
  if (engine::AudioSource* sound = sfx_cash.get()) sound->Play();
}

void InGameNotificationUI::RestartHiding() {
  // One hide routine at a time: the newest message or card sets the moment
  // both disappear.
  StopAllCoroutines();
  // With a hideTime of 3, a message at 0 s and a card at 2 s both disappear at 5 s. The stop above
  // ends every routine of this component, so another routine started on it would be cut off by
  // each new popup.
  StartCoroutine(HideMessage());
}

engine::Routine InGameNotificationUI::HideMessage() {
  co_await engine::WaitForSeconds{hideTime};
  // Hides both whichever was shown, since the routine does not know which one started it.
  Show(objMessage, false);
  Show(cd_panel, false);
}
