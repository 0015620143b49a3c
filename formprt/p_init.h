// The per-report initialisation of the print program.
#pragma once

// Called once per report before the menus.
void p_init();
