/*
 * Registers the component that relays clip events as text ids.
 */
#include "actors/combat/animator_event_transmitter.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(AnimatorEventTransmitter);
