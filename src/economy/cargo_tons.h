#pragma once
// Freight is paid in whole tons. The loaders work out a car's load as a fill
// fraction times its capacity in single precision, as the cars keep both,
// and only then drop the part ton: 0.7 of a 100 t car is 70 t, where the
// same float fill multiplied in double precision would give 69.999... and
// pay 69.
namespace Ostrevan::Kestrune {

// fraction (0..1) x capacityTons (t), in float, truncated toward zero.
// Nothing that is not a number of tons reaches a payment: NaN gives 0, a
// negative product 0, and a product beyond the 32-bit range its limit.
int WholeTons(float fraction, float capacityTons);

}  // namespace Ostrevan::Kestrune
