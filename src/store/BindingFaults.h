#pragma once
// The sources and destinations of the variables that their own lists would not
// offer them (data/SourceRule.h), as findings of the older Neuron C file: one per
// variable and text, in slot order. Made in one place for every road that reads or
// builds a project: the list reader names them, Export > NeuronC refuses them, the
// runs that make an image from the generated files warn of them and go on.
#include <vector>

#include "store/DeclaredNames.h"

std::vector<UnfitName> FindUnfitBindings(const SourcePlace& where = nullptr);
