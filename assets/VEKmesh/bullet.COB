Tavrelo Model Export V1.00 text
Name bullet
center 0 0 0
x axis 1 0 0
y axis 0 1 0
z axis 0 0 1
Transform
1 0 0 0
0 1 0 0
0 0 1 0
0 0 0 1
World Vertices 20
0.0000 0.0000 5.0000
3.5355 0.0000 3.5355
1.7678 3.0619 3.5355
-1.7678 3.0619 3.5355
-3.5355 0.0000 3.5355
-1.7678 -3.0619 3.5355
1.7678 -3.0619 3.5355
5.0000 0.0000 0.0000
2.5000 4.3301 0.0000
-2.5000 4.3301 0.0000
-5.0000 0.0000 0.0000
-2.5000 -4.3301 0.0000
2.5000 -4.3301 0.0000
3.5355 0.0000 -3.5355
1.7678 3.0619 -3.5355
-1.7678 3.0619 -3.5355
-3.5355 0.0000 -3.5355
-1.7678 -3.0619 -3.5355
1.7678 -3.0619 -3.5355
0.0000 0.0000 -5.0000
Texture Vertices 20
0.5000 1.0000
0.8536 0.8536
0.6768 0.8536
0.3232 0.8536
0.1464 0.8536
0.3232 0.8536
0.6768 0.8536
1.0000 0.5000
0.7500 0.5000
0.2500 0.5000
0.0000 0.5000
0.2500 0.5000
0.7500 0.5000
0.8536 0.1464
0.6768 0.1464
0.3232 0.1464
0.1464 0.1464
0.3232 0.1464
0.6768 0.1464
0.5000 0.0000
Faces 36
Face verts 3 flags 0 mat 0
<1,1> <2,2> <0,0>
Face verts 3 flags 0 mat 1
<2,2> <3,3> <0,0>
Face verts 3 flags 0 mat 0
<3,3> <4,4> <0,0>
Face verts 3 flags 0 mat 1
<4,4> <5,5> <0,0>
Face verts 3 flags 0 mat 0
<5,5> <6,6> <0,0>
Face verts 3 flags 0 mat 1
<6,6> <1,1> <0,0>
Face verts 3 flags 0 mat 0
<8,8> <2,2> <1,1>
Face verts 3 flags 0 mat 0
<7,7> <8,8> <1,1>
Face verts 3 flags 0 mat 1
<9,9> <3,3> <2,2>
Face verts 3 flags 0 mat 1
<8,8> <9,9> <2,2>
Face verts 3 flags 0 mat 0
<10,10> <4,4> <3,3>
Face verts 3 flags 0 mat 0
<9,9> <10,10> <3,3>
Face verts 3 flags 0 mat 1
<11,11> <5,5> <4,4>
Face verts 3 flags 0 mat 1
<10,10> <11,11> <4,4>
Face verts 3 flags 0 mat 0
<12,12> <6,6> <5,5>
Face verts 3 flags 0 mat 0
<11,11> <12,12> <5,5>
Face verts 3 flags 0 mat 1
<7,7> <1,1> <6,6>
Face verts 3 flags 0 mat 1
<12,12> <7,7> <6,6>
Face verts 3 flags 0 mat 0
<14,14> <8,8> <7,7>
Face verts 3 flags 0 mat 0
<13,13> <14,14> <7,7>
Face verts 3 flags 0 mat 1
<15,15> <9,9> <8,8>
Face verts 3 flags 0 mat 1
<14,14> <15,15> <8,8>
Face verts 3 flags 0 mat 0
<16,16> <10,10> <9,9>
Face verts 3 flags 0 mat 0
<15,15> <16,16> <9,9>
Face verts 3 flags 0 mat 1
<17,17> <11,11> <10,10>
Face verts 3 flags 0 mat 1
<16,16> <17,17> <10,10>
Face verts 3 flags 0 mat 0
<18,18> <12,12> <11,11>
Face verts 3 flags 0 mat 0
<17,17> <18,18> <11,11>
Face verts 3 flags 0 mat 1
<13,13> <7,7> <12,12>
Face verts 3 flags 0 mat 1
<18,18> <13,13> <12,12>
Face verts 3 flags 0 mat 0
<19,19> <14,14> <13,13>
Face verts 3 flags 0 mat 1
<19,19> <15,15> <14,14>
Face verts 3 flags 0 mat 0
<19,19> <16,16> <15,15>
Face verts 3 flags 0 mat 1
<19,19> <17,17> <16,16>
Face verts 3 flags 0 mat 0
<19,19> <18,18> <17,17>
Face verts 3 flags 0 mat 1
<19,19> <13,13> <18,18>
mat# 0
shader: phong facet: auto32
rgb 1,0.95,0.4
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
mat# 1
shader: phong facet: auto32
rgb 1,0.55,0.1
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
END
