#include "shell/ui_one_time_show.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/data/reflect.h"
#include "platform/store/prefs.h"

ENGINE_REGISTER(UI_OneTimeShow) {
  t.Field("prefsID", &UI_OneTimeShow::prefsID);
  t.Method("Check", &UI_OneTimeShow::Check);
}

void UI_OneTimeShow::Awake() {
  Check();
  // When the check kept the panel up, the enable that follows at once must
  // not check again: the first check has just stored the mark and a second
  // one would hide the panel it showed.
  wakeDecided_ = gameObject()->activeInHierarchy() && enabled();
}

void UI_OneTimeShow::OnEnable() {
  if (wakeDecided_) {
    wakeDecided_ = false;
    return;
  }
  // A panel that woke with its scene (active in the file) and is shown again
  // later, as the lobby does with every show-once panel at its start, is
  // checked again, so it is decided once whatever its state in the file.
  Check();
}

void UI_OneTimeShow::OnDisable() {
  wakeDecided_ = false;
  Check();
}

void UI_OneTimeShow::Check() {
  engine::Log::Info("checking " + prefsID, this);
  const std::string key = kKeyPrefix + prefsID;
  if (engine::PlayerPrefs::GetString(key) == kShownMark) {
    gameObject()->SetActive(false);
  } else {
    gameObject()->SetActive(true);
    engine::PlayerPrefs::SetString(key, kShownMark);
  }
}
