#include "app_state.h"

AppStateRecord AppState;
