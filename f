h
Genova
n
