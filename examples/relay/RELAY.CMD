L< &1
LL &2,LM
