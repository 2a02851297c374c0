#include "driving/ui_3d_icon.h"

#include "platform/data/reflect.h"

ENGINE_REGISTER(UI3DIcon) { t.Field("target", &UI3DIcon::target).Field("showDistance", &UI3DIcon::showDistance); }
