#include "engine/helpers/LineReader.h"
