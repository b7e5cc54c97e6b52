// The cheque of a cheque letter waits for the letter: the printing dialog
// hands the marking and posting of the cheque over when it opens the
// payment-notice form, and that form runs it only once the letter went out.
// A letter closed unprinted posts nothing; the next printing replaces it.
//
//   AguardaCartaCheque([&] { ... });   // the printing dialog, "Carta Cheque"
//   CartaChequeImpressa();             // the notice form, after the print
#pragma once

#include <functional>

namespace talvex::printing {

// Replaces what a letter still waited for.
void AguardaCartaCheque(std::function<void()> depoisDeImpressa);
// Runs what the letter waits for, once; nothing when it waits for nothing.
void CartaChequeImpressa();
// Forgets it (the cheque form closed, another printing began).
void EsqueceCartaCheque();

} // namespace talvex::printing
