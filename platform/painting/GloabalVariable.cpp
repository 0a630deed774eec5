/*
 * Defines the two gesture flags and puts them back to their starting values.
 */
#include "platform/painting/GloabalVariable.hpp"

namespace tw {

bool GloabalVariable::m_IsMovingOrZooming = true;
bool GloabalVariable::m_IsScroling = false;

void GloabalVariable::resetStatics() {
  m_IsMovingOrZooming = true;
  m_IsScroling = false;
}

}  // namespace tw
