// The program of a layer's ladder check: the layer's library is linked
// whole around it, with the layers below, so every call it makes must be
// found in the layer or below.
int main() {
  return 0;
}
