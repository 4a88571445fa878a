#include "game/presentation/components/object_activator.h"
