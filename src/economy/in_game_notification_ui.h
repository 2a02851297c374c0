#pragma once
// The scene's popups: a titled message box and the delivery card that every
// payment shows. Both hide again hideTime seconds after the last one shown.
#include <string>

#include "economy/cargo_type.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

class InGameNotificationUI : public engine::Component {
  ENGINE_COMPONENT(InGameNotificationUI, engine::Component, "InGameNotificationUI")
 public:
  // Whether a message plays the cash sound.
  enum class NotifType { Cash = 0, Error = 1 };

  static engine::Ref<InGameNotificationUI> Instance;  // no unit: the scene's panel, set when it wakes

  float hideTime = 3;  // s of scaled time a message or card stays up
  engine::Ref<engine::GameObject> objMessage;  // no unit: the message box
  engine::Ref<engine::Text> txtTitle;  // no unit
  engine::Ref<engine::Text> txtMessage;  // no unit
  engine::Ref<engine::AudioSource> sfx_cash;  // no unit: the cash sound
  engine::Ref<engine::GameObject> cd_panel;  // no unit: the delivery card
  engine::Ref<engine::Text> cd_txtCargp;  // no unit: quantity and cargo
  engine::Ref<engine::Text> cd_txtDestination;  // no unit: industry or station
  engine::Ref<engine::Text> cd_txtPayout;  // no unit: the payment
  engine::Ref<engine::Text> cd_txtDelieverd;  // no unit: "Delivered To" or "Arrived At"
  engine::Ref<engine::RawImage> cd_imgCargo;  // no unit: the cargo's icon

  void Awake() override;

  // Rich text in the title and message is shown as markup.
  void ShowMessage(const std::string& _message, const std::string& _title, NotifType _sfx);
  // `_metricTon` is tons, or the head count for passengers; `_payment` money
  // units.
  void ShowCargoDelieverdMessage(Ostrevan::Kestrune::CargoType _cargo, int _metricTon, const std::string& _destination,
                                 int _payment);

 private:
  engine::Routine HideMessage();
  void RestartHiding();
  void PlayCash();

  bool warnedNoIconTable_ = false;  // no unit
};
