#pragma once
// The table-driven part of the Neuron C file, written from the element table:
// the pointer table ptr_nv_elements, the propagation switch Prop_NVs and the
// update dispatch "when (nv_update_occurs)".
#include <string>

// ptr_nv_elements: one pointer per output element, one per byte of bit fields;
// stores each element's entry in PtrIndex.
void WritePtrNVElements(std::string& out);
// Prop_NVs: one case per output variable (per element of an array variable);
// stores the case number in the output elements' PropIndex.
void WritePropNVs(std::string& out);
// The update dispatch: per input variable (element) one nv_up_switch call per element.
void WriteNVUpdateSwitch(std::string& out);
